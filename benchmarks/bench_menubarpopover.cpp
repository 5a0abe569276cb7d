#include "ManyFavorites.h"
#include "OfflineMarket.h"
#include "QtBenchmarkMain.h"
#include "SmallScreens.h"
#include "platform/SettingsStore.h"
#include "views/menubar/ui/MenuBarMarketView.h"
#include "views/menubar/ui/MenuBarRotationBlock.h"
#include "views/menubar/ui/MenuBarSymbolPicker.h"
#include "views/shell/ui/MarketMenuBarScene.h"
#include "views/theme/ui/TerminalButton.h"
#include "views/updates/AppUpdates.h"

#include <QApplication>
#include <QCursor>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// The tray over a market store offline, its favourites `count` instruments sz000000,
// sz000001 … named 品种00000 …, rotating through all of them; the tray on a large screen.
struct Tray
{
    explicit Tray(int count)
    {
        watchMany(store, count);
        store.setMenuBarVisible(true);
        store.setMenuBarRotates(true);
        MenuBarEnvironment environment;
        environment.services = offlineServices();
        environment.quit = [] {};
        scene = std::make_unique<MarketMenuBarScene>(store, updates, environment, false);
        QCursor::setPos(SmallScreens::large.topLeft() + QPoint(100, 2));
    }

    ~Tray()
    {
        if (scene->panel() && scene->panel()->isVisible())
            close();
        scene.reset();
        // The store's cancelled loops end.
        QCoreApplication::processEvents();
    }

    // Opened and painted.
    void open()
    {
        scene->togglePanel();
        QCoreApplication::processEvents();
        scene->panel()->repaint();
    }

    void close()
    {
        scene->togglePanel();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    MenuBarMarketView &content() const { return *scene->content(); }

    QTemporaryDir folder;
    std::unique_ptr<SettingsStore> preferences = SettingsStore::open(folder.filePath(QStringLiteral("settings.sqlite")));
    MarketStore store{*preferences, noQuotes(), offlineServices()};
    AppUpdates updates{false};
    std::unique_ptr<MarketMenuBarScene> scene;
};

void sizes(benchmark::internal::Benchmark *benchmark)
{
    benchmark->Arg(200)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);
}

} // namespace

// A click on the tray: the popup is made, placed and painted, its rotation list collapsed.
static void popupOpening(benchmark::State &state)
{
    Tray t(int(state.range(0)));
    for (auto _ : state) {
        t.open();
        state.PauseTiming();
        t.close();
        state.ResumeTiming();
    }
}
BENCHMARK(popupOpening)->Apply(sizes);

// A click on the picker's button: its list of every favourite opens and paints.
static void pickerOpening(benchmark::State &state)
{
    Tray t(int(state.range(0)));
    t.open();
    MenuBarSymbolPicker &picker = *t.content().picker();
    for (auto _ : state) {
        picker.button()->click();
        QCoreApplication::processEvents();
        picker.choices()->repaint();
        state.PauseTiming();
        picker.choices()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(pickerOpening)->Apply(sizes);

// A click on "轮播标的": the list of rotation candidates shows and the popup repaints.
static void rotationExpanding(benchmark::State &state)
{
    Tray t(int(state.range(0)));
    t.open();
    TerminalButton &row = *t.content().rotationBlock()->row();
    for (auto _ : state) {
        row.click();
        QCoreApplication::processEvents();
        t.scene->panel()->repaint();
        state.PauseTiming();
        row.click();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(rotationExpanding)->Apply(sizes);

// The store's own part, apart from the views: the lists an opening reads once each (the
// favourites in order, the rotating ones, the picker's choices).
static void storeReads(benchmark::State &state)
{
    Tray t(int(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(t.store.orderedFavorites());
        benchmark::DoNotOptimize(t.store.menuBarRotationItems());
        benchmark::DoNotOptimize(t.store.availableInstruments());
    }
}
BENCHMARK(storeReads)->Apply(sizes);

int main(int argc, char **argv)
{
    SmallScreens::use();
    return runBenchmarksIn<QApplication>(argc, argv);
}
