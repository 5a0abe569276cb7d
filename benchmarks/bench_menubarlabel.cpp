#include "QtBenchmarkMain.h"
#include "views/menubar/MenuBarQuoteLabel.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

// The ticker's title image, rebuilt at every quote refresh: a Chinese name and a change that
// must shrink, at a 2x screen's ratio.
static void buildTitleImage(benchmark::State &state)
{
    const bool development = state.range(0) != 0;
    int step = 0;
    for (auto _ : state) {
        const QString change = QStringLiteral("! +%1.37%").arg(10 + step++ % 80);
        const QImage image = MenuBarQuoteLabel::image(QStringLiteral("贵州茅台"), change, development, 2);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(buildTitleImage)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    return runBenchmarksIn<QGuiApplication>(argc, argv);
}
