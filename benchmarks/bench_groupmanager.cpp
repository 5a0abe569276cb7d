#include "ManyFavorites.h"
#include "OfflineMarket.h"
#include "QtBenchmarkMain.h"
#include "platform/SettingsStore.h"
#include "views/browse/ui/GroupChecklist.h"
#include "views/browse/ui/GroupManagerView.h"
#include "views/theme/ui/TerminalSearchField.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// A market store over a settings file on disk, its favourites `count` instruments
// sz000000, sz000001 … named 品种0000 …, one group edited; the manager on screen when asked.
struct Groups
{
    Groups(int count, bool shown)
    {
        const QList<Instrument> instruments = watchMany(store, count);
        group = *store.createGroup(QStringLiteral("观察"));
        // A row in view.
        ticked = instruments[5];
        if (!shown)
            return;
        view = std::make_unique<GroupManagerView>(store, nullptr);
        view->resize(840, 620);
        view->show();
        QCoreApplication::processEvents();
    }

    ~Groups()
    {
        view.reset();
        // The store's cancelled loops end.
        QCoreApplication::processEvents();
    }

    QTemporaryDir folder;
    std::unique_ptr<SettingsStore> preferences = SettingsStore::open(folder.filePath(QStringLiteral("settings.sqlite")));
    MarketStore store{*preferences, noQuotes(), offlineServices()};
    QString group;
    Instrument ticked;
    std::unique_ptr<GroupManagerView> view;
};

void sizes(benchmark::internal::Benchmark *benchmark)
{
    benchmark->Arg(200)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);
}

} // namespace

// The window's share of a tick: the group gains or loses a row in view, as the store publishes
// it, and the window follows and repaints; nothing is saved.
static void windowTick(benchmark::State &state)
{
    Groups g(int(state.range(0)), true);
    bool included = false;
    for (auto _ : state) {
        included = !included;
        QList<WatchlistGroup> groups = g.store.groups();
        if (included)
            groups.first().symbols.append(g.ticked.symbol);
        else
            groups.first().symbols.removeAll(g.ticked.symbol);
        g.store.setGroups(groups);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(windowTick)->Apply(sizes);

// The store's own part of the same tick, no window open: the membership set and the watch
// list saved.
static void storeWrite(benchmark::State &state)
{
    Groups g(int(state.range(0)), false);
    bool included = false;
    for (auto _ : state) {
        included = !included;
        g.store.setMembership(g.ticked, g.group, included);
    }
}
BENCHMARK(storeWrite)->Apply(sizes);

// A whole tick as a click makes it: the row asks the store, which saves, and the window
// follows and repaints.
static void clickTick(benchmark::State &state)
{
    Groups g(int(state.range(0)), true);
    QAbstractItemModel *rows = g.view->checklist()->model();
    const QModelIndex row = rows->index(5, 0);
    bool included = false;
    for (auto _ : state) {
        included = !included;
        rows->setData(row, included ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(clickTick)->Apply(sizes);

// One keystroke in the search field, its names already keyed: "1" and "12" in turn (both
// leave rows in view), the list refiltered and repainted.
static void keystroke(benchmark::State &state)
{
    Groups g(int(state.range(0)), true);
    QLineEdit *input = g.view->searchField()->input();
    input->setText(QStringLiteral("1"));
    QCoreApplication::processEvents();
    bool longer = false;
    for (auto _ : state) {
        longer = !longer;
        input->setText(longer ? QStringLiteral("12") : QStringLiteral("1"));
        QCoreApplication::processEvents();
    }
}
BENCHMARK(keystroke)->Apply(sizes);

// The first keystroke after the window opened, or after the favourites changed: every name
// is transliterated into its search key once.
static void firstKeystroke(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto g = std::make_unique<Groups>(int(state.range(0)), true);
        QLineEdit *input = g->view->searchField()->input();
        state.ResumeTiming();
        input->setText(QStringLiteral("1"));
        QCoreApplication::processEvents();
        state.PauseTiming();
        g.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(firstKeystroke)->Apply(sizes)->Iterations(3);

int main(int argc, char **argv)
{
    return runBenchmarksIn<QApplication>(argc, argv);
}
