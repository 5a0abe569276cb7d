#include "ManyFavorites.h"
#include "OfflineMarket.h"
#include "QtBenchmarkMain.h"
#include "platform/SettingsStore.h"
#include "views/market/MarketViewState.h"
#include "views/market/ui/WatchList.h"
#include "views/market/ui/WatchListSidebar.h"

#include <QApplication>
#include <QScrollBar>
#include <benchmark/benchmark.h>
#include <memory>

// Each case comes twice: the whole step with the watch list on screen, and the store's own
// work for the same step with no list (the store and the window's state alone). The list's
// share is the difference.

namespace {

const QString futures = QStringLiteral("期货");
const QString shares = QStringLiteral("A 股");

// A market store whose `count` favourites alternate between A-shares sz000000, sz000002 …
// and overseas futures hf_F00001, hf_F00003 …, named 品种00000 …, and two quote tables in which
// every price differs, the second ranking the changes the other way round; the window's state on
// the futures tab; the sidebar on screen when asked.
struct Favourites
{
    explicit Favourites(int count)
    {
        const QList<Instrument> instruments = watchMany(store, count, [](int i) -> QString {
            return i % 2 ? QStringLiteral("hf_F") + favoriteNumber(i) : shareSymbol(i);
        });
        store.select(instruments.value(1).symbol);
        for (int i = 0; i < count; ++i) {
            const double rising = 1 + double(i) / count;
            ticks[0].insert(instruments[i].symbol, quote(instruments[i], rising));
            ticks[1].insert(instruments[i].symbol, quote(instruments[i], 3 - rising));
        }
        store.setQuotes(ticks[0]);
        state.setMarket(futures);
    }

    ~Favourites()
    {
        sidebar.reset();
        // The store's cancelled loops end.
        QCoreApplication::processEvents();
    }

    static Quote quote(const Instrument &instrument, double last)
    {
        Quote q;
        q.symbol = instrument.symbol;
        q.name = instrument.name;
        q.last = last;
        q.previous = 1;
        q.open = q.high = q.low = last;
        q.stamp = QStringLiteral("2026-03-02 10:00:00");
        return q;
    }

    void show()
    {
        sidebar = std::make_unique<WatchListSidebar>(state, [](const QString &) {});
        sidebar->resize(280, 800);
        sidebar->show();
        QCoreApplication::processEvents();
        // The first paint, whatever the platform delivered so far.
        sidebar->repaint();
    }

    // Whole steps wait for what they posted.
    void settle() const
    {
        if (sidebar)
            QCoreApplication::processEvents();
    }

    std::unique_ptr<SettingsStore> preferences = SettingsStore::inMemory();
    MarketStore store{*preferences, noQuotes(), offlineServices()};
    MarketViewState state{store, *preferences};
    MarketStore::QuoteTable ticks[2];
    std::unique_ptr<WatchListSidebar> sidebar;
};

void sizes(benchmark::internal::Benchmark *benchmark)
{
    benchmark->Arg(200)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);
}

// The sidebar made, shown and painted once; the store's part is the list it shows.
static void opening(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto f = std::make_unique<Favourites>(int(state.range(0)));
        state.ResumeTiming();
        f->show();
        state.PauseTiming();
        f.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(opening)->Apply(sizes);

static void openingStore(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto f = std::make_unique<Favourites>(int(state.range(0)));
        state.ResumeTiming();
        benchmark::DoNotOptimize(f->state.filtered().size());
        state.PauseTiming();
        f.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(openingStore)->Apply(sizes);

// A click on the other tab: every row listed before goes, every row listed after is new.
template <bool shown>
static void tabSwitch(benchmark::State &state)
{
    Favourites f(int(state.range(0)));
    if (shown)
        f.show();
    bool toShares = true;
    for (auto _ : state) {
        f.state.selectTab(toShares ? shares : futures);
        f.settle();
        toShares = !toShares;
    }
}
BENCHMARK_TEMPLATE(tabSwitch, true)->Name("tabSwitch")->Apply(sizes);
BENCHMARK_TEMPLATE(tabSwitch, false)->Name("tabSwitchStore")->Apply(sizes);

// One keystroke in the filter ("1" typed into an empty filter), or its clearing; the other
// half of each round is not timed.
template <bool shown, bool typing>
static void filter(benchmark::State &state)
{
    Favourites f(int(state.range(0)));
    if (shown)
        f.show();
    const auto step = [&f](const QString &text) {
        f.state.setSearch(text);
        benchmark::DoNotOptimize(f.state.filtered().size());
        f.settle();
    };
    for (auto _ : state) {
        if (!typing)
            state.PauseTiming();
        step(QStringLiteral("1"));
        if (!typing)
            state.ResumeTiming();
        else
            state.PauseTiming();
        step(QString());
        if (typing)
            state.ResumeTiming();
    }
}
BENCHMARK_TEMPLATE(filter, true, true)->Name("filterKeystroke")->Apply(sizes);
BENCHMARK_TEMPLATE(filter, false, true)->Name("filterKeystrokeStore")->Apply(sizes);
BENCHMARK_TEMPLATE(filter, true, false)->Name("filterClearing")->Apply(sizes);
BENCHMARK_TEMPLATE(filter, false, false)->Name("filterClearingStore")->Apply(sizes);

// A quote tick in which every price changes, in the user's order or sorted by change, where
// each tick turns the ranking round and so reorders every row.
template <bool shown, bool sorted>
static void tick(benchmark::State &state)
{
    Favourites f(int(state.range(0)));
    f.state.setSortByChange(sorted);
    if (shown)
        f.show();
    int next = 1;
    for (auto _ : state) {
        f.store.setQuotes(f.ticks[next]);
        benchmark::DoNotOptimize(f.state.filtered().size());
        f.settle();
        next = 1 - next;
    }
}
BENCHMARK_TEMPLATE(tick, true, false)->Name("tick")->Apply(sizes);
BENCHMARK_TEMPLATE(tick, false, false)->Name("tickStore")->Apply(sizes);
BENCHMARK_TEMPLATE(tick, true, true)->Name("sortedTick")->Apply(sizes);
BENCHMARK_TEMPLATE(tick, false, true)->Name("sortedTickStore")->Apply(sizes);

// A row dragged by its handle from the top of the list across the next 20 rows, the list
// scrolling a row at a time once the pointer reaches its bottom, and dropped there. The drag
// goes through the window's state as the list's handle drives it.
static void drag(benchmark::State &state)
{
    Favourites f(int(state.range(0)));
    f.show();
    QScrollBar *scroll = f.sidebar->list()->verticalScrollBar();
    const int viewHeight = f.sidebar->list()->viewport()->height();
    for (auto _ : state) {
        state.PauseTiming();
        scroll->setValue(0);
        f.settle();
        const QString dragged = f.state.listedSymbols().first();
        const double rowHeight = f.state.rowFrames().value(dragged).height();
        state.ResumeTiming();
        double y = rowHeight / 2;
        for (int row = 1; row <= 20; ++row) {
            y += rowHeight;
            if (y - scroll->value() > viewHeight - rowHeight / 2) {
                scroll->setValue(scroll->value() + int(rowHeight));
                f.settle();
            }
            f.state.dragMoved(dragged, y);
            f.settle();
        }
        f.state.dragEnded(dragged, y);
        f.settle();
    }
}
BENCHMARK(drag)->Apply(sizes);

// The store's part of the drag: the one move it makes at the drop.
static void dragStore(benchmark::State &state)
{
    Favourites f(int(state.range(0)));
    for (auto _ : state) {
        const QStringList listed = f.state.listedSymbols();
        f.store.moveFavorite(listed.first(), listed[20], listed, true);
    }
}
BENCHMARK(dragStore)->Apply(sizes);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarksIn<QApplication>(argc, argv);
}
