#include "QtBenchmarkMain.h"
#include "views/theme/LiteralText.h"
#include "views/theme/ui/PlainToolTipDescriptions.h"

#include <QApplication>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <memory>
#include <optional>
#include <vector>

// 200 widgets given 20 tooltips each, as the benchmark strip and the quote headers set them at
// every quote refresh: the same words again (0) or new ones each time (1), with the filter that
// describes widgets by their tooltips installed or not.
static void settingToolTips(benchmark::State &state)
{
    std::optional<PlainToolTipDescriptions> descriptions;
    if (state.range(0) != 0)
        descriptions.emplace();
    const bool changing = state.range(1) != 0;
    QStringList toolTips;
    for (int i = 0; i < 20; ++i)
        toolTips.append(literalToolTip(changing ? QStringLiteral("较昨收 · 上证指数 %1").arg(3000 + i)
                                                : QStringLiteral("较昨收 · 上证指数")));
    std::vector<std::unique_ptr<QWidget>> widgets;
    for (int i = 0; i < 200; ++i)
        widgets.push_back(std::make_unique<QWidget>());
    for (auto _ : state) {
        for (const QString &toolTip : toolTips)
            for (const auto &widget : widgets)
                widget->setToolTip(toolTip);
    }
}
BENCHMARK(settingToolTips)->ArgsProduct({{0, 1}, {0, 1}})->ArgNames({"filter", "changing"})->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runBenchmarksIn<QApplication>(argc, argv);
}
