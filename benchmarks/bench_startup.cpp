#include "QtBenchmarkMain.h"
#include "platform/SettingsStore.h"
#include "views/shell/AppStores.h"
#include "views/shell/ui/OrvelMarketApp.h"
#include "views/shell/ui/WindowRegistry.h"
#include "views/theme/TerminalPalette.h"

#include <QApplication>
#include <QStyleFactory>
#include <QWidget>
#include <benchmark/benchmark.h>

namespace {

// From making the start-up object on empty settings (built-in catalog, no service hosts) to
// the main window's first complete paint.
void firstPaint(benchmark::State &state)
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(terminalPalette());
    for (auto _ : state) {
        auto preferences = SettingsStore::inMemory();
        StandardAppStores stores(*preferences);
        OrvelMarketApp app(*preferences, stores.factories());
        app.launch();
        QWidget *window = app.windows().window(QStringLiteral("market"));
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(window->grab());
        state.PauseTiming();
        app.windows().window(QStringLiteral("market"))->close();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(firstPaint)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char **argv)
{
    return runBenchmarksIn<QApplication>(argc, argv);
}
