#include "QtBenchmarkMain.h"
#include "RecordedMarketService.h"
#include "platform/SettingsStore.h"
#include "stores/market/MarketStore.h"
#include "views/shell/AppStores.h"
#include "views/shell/ui/MarketMenuBarScene.h"
#include "views/shell/ui/OrvelMarketApp.h"
#include "views/theme/TerminalPalette.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QStyleFactory>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void runFor(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// CPU per wall second and requests over 30 s of the running terminal.
void measureThirtySeconds(benchmark::State &state, RecordedMarketService &service)
{
    for (auto _ : state) {
        const qsizetype requests = service.service().requests().size();
        const double cpu = cpuSeconds();
        QElapsedTimer wall;
        wall.start();
        runFor(30000);
        const double seconds = double(wall.elapsed()) / 1000.0;
        state.SetIterationTime(seconds);
        state.counters["cpu_per_wall"] = (cpuSeconds() - cpu) / seconds;
        state.counters["requests"] = double(service.service().requests().size() - requests);
    }
}

// The terminal left alone with its main window open for 30 s while the recorded service
// answers the quotes it polls every second: CPU seconds per wall second (the fake service
// runs in the same process and is counted too).
void idleCpu(benchmark::State &state)
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(terminalPalette());
    RecordedMarketService service(QStringLiteral(TEST_DATA_DIR "/app"));
    DeploymentConfig::setShared(service.deployment());
    auto preferences = SettingsStore::inMemory();
    StandardAppStores stores(*preferences);
    OrvelMarketApp app(*preferences, stores.factories());
    app.launch();
    runFor(3000);
    measureThirtySeconds(state, service);
}

// The tray popup open for 30 s on an A-share, its intraday chart reloading every second, no
// main window.
void popupCpu(benchmark::State &state)
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(terminalPalette());
    RecordedMarketService service(QStringLiteral(TEST_DATA_DIR "/menubar"));
    DeploymentConfig::setShared(service.deployment());
    auto preferences = SettingsStore::inMemory();
    StandardAppStores stores(*preferences);
    OrvelMarketApp app(*preferences, stores.factories());
    MarketStore &store = app.storeOwner().store();
    store.setMenuBarRotates(false);
    store.setMenuBarSymbol(QStringLiteral("sh600519"));
    app.menuBar().togglePanel();
    runFor(3000);
    measureThirtySeconds(state, service);
    app.menuBar().togglePanel();
}

} // namespace

BENCHMARK(idleCpu)->Unit(benchmark::kSecond)->Iterations(1)->UseManualTime();
BENCHMARK(popupCpu)->Unit(benchmark::kSecond)->Iterations(1)->UseManualTime();

int main(int argc, char **argv)
{
    return runBenchmarksIn<QApplication>(argc, argv);
}
