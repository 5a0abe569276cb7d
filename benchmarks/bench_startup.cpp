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

// The first window of the process, as the user meets it: everything a process makes once
// (fonts, the pinyin transform …) is made within it or off its path. Registered first, it runs
// before any other window was shown; run the program several times for a spread.
BENCHMARK(firstPaint)->Name("firstWindowOfTheProcess")->Unit(benchmark::kMillisecond)->Iterations(1);
// Later windows of the same process.
BENCHMARK(firstPaint)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char **argv)
{
    return runBenchmarksIn<QApplication>(argc, argv);
}
