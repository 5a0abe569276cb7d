/*
 * Checks how a main window reacts when it is shown, hidden or refreshed, or when its store's
 * selection, period, adjustment mode or sidebar group changes. The quote and history services are
 * fakes that record their calls, so a test can count the loads started and decide when a reply
 * arrives. Tests that use the tasks fill the store first, call makeTasks() next, and only then act
 * on the window. The two refresh tests at the end create no tasks and drive refreshEverything()
 * directly on the store.
 */
#include "../../stores/market/FakeMarketServices.h"
#include "../../stores/market/FakeQuoteLoader.h"
#include "../../stores/market/MarketStoreFixture.h"
#include "Awaited.h"
#include "CandleBuilders.h"
#include "market/quotes/MarketError.h"
#include "views/market/MarketViewState.h"
#include "views/market/MarketViewTasks.h"
#include "views/shell/RefreshCommand.h"

#include <QTest>

namespace {

// The main window's state and tasks on a market store with fake neighbours.
struct MainWindow
{
    // Members are built in this order and destroyed in reverse: the fixture is made from the two
    // fakes, the state from the fixture's store and preferences, and the tasks from the state.
    // Moving one above what its initializer uses would hand it an object not yet constructed.
    FakeMarketServices services;
    FakeQuoteLoader quotes;
    MarketStoreFixture fixture{services.services(), quotes.loader()};
    MarketViewState state{fixture.store, *fixture.preferences};
    std::unique_ptr<MarketViewTasks> tasks;

    // Kept out of construction so that a test can fill the store before the tasks exist. Until it
    // is called, `tasks` is null and must not be dereferenced.
    void makeTasks() { tasks = std::make_unique<MarketViewTasks>(state); }

    // Answers every chart load still waiting with `history`.
    void answerHistory(const ContractHistoryData &history)
    {
        for (auto &call : services.historyCalls)
            if (!call.reply->isSettled())
                call.reply->resume(history);
        FakeMarketServices::settle();
    }
};

// Five-minute bars of 2024-05-08 ending at 09:05 + 5 × (first … last − 1).
ContractHistoryData fiveMinuteBars(int first, int last)
{
    ContractHistoryData data;
    // The index alone fixes a bar's time and prices: 1 gives 545 minutes, which is 09:05, and 5
    // gives 565, which is 09:25. Two overlapping ranges therefore agree on the bars they share, as
    // the merge test needs. Both ends are included, and `first` above `last` gives no bars.
    for (int i = first; i <= last; ++i) {
        const int minutes = 9 * 60 + 5 * i;
        data.current.append(bar(QString::asprintf("2024-05-08 %02d:%02d:00", minutes / 60, minutes % 60), 3500 + i,
                                3501 + i, 3499 + i, 3500 + i, 10));
    }
    return data;
}

// Gives an empty list both when no history is held and when the held one has no bars, so a test
// that compares two results also has to check the size it expects.
QStringList historyTimes(const MarketStoreFixture &fixture)
{
    return fixture.historyData() ? times(fixture.historyData()->current) : QStringList();
}

} // namespace

class TestMarketViewTasks : public QObject
{
    Q_OBJECT

private slots:
    void opensOnFuturesOnlyWhenAllFavouritesHoldOne_data()
    {
        QTest::addColumn<QStringList>("favourites");
        QTest::addColumn<QStringList>("known");
        QTest::addColumn<bool>("inGroup");
        QTest::addColumn<QString>("market");
        QTest::newRow("a domestic future") << QStringList{"sh600519", "nf_AU0"} << QStringList{} << false << "期货";
        QTest::newRow("an overseas future") << QStringList{"hf_GC"} << QStringList{} << false << "期货";
        QTest::newRow("no future") << QStringList{"sh600519", "gb_aapl"} << QStringList{} << false << "自选";
        QTest::newRow("a known future that is no favourite")
            << QStringList{"sh600519"} << QStringList{"nf_RB0"} << false << "自选";
        // The favourites do hold a future here, but a selected sidebar group keeps the window on
        // 自选.
        QTest::newRow("a group holding a future") << QStringList{"nf_AU0"} << QStringList{} << true << "自选";
        QTest::newRow("nothing at all") << QStringList{} << QStringList{} << false << "自选";
    }

    void opensOnFuturesOnlyWhenAllFavouritesHoldOne()
    {
        QFETCH(QStringList, favourites);
        QFETCH(QStringList, known);
        QFETCH(bool, inGroup);
        QFETCH(QString, market);
        MainWindow window;
        window.fixture.watch(favourites);
        QList<Instrument> instruments = window.fixture.store.instruments();
        for (const QString &symbol : known)
            instruments.append({symbol, symbol});
        window.fixture.store.setInstruments(instruments);
        if (inGroup) {
            window.fixture.store.setGroups({{"G1", "期货组", favourites}});
            window.fixture.store.setSidebarGroupID("G1");
        }
        window.makeTasks();
        window.tasks->shown();
        QCOMPARE(window.state.market(), market);
    }

    void showingAgainStartsNoSecondPoll()
    {
        MainWindow window;
        window.fixture.watch({"nf_AU0"});
        window.makeTasks();
        window.tasks->shown();
        QCOMPARE(window.quotes.calls.size(), 1);
        window.tasks->hidden();
        window.tasks->shown();
        window.tasks->shown();
        FakeMarketServices::settle();
        QCOMPARE(window.quotes.calls.size(), 1);
    }

    void aNewChartIdentityCancelsTheRunningLoadAndStartsOne()
    {
        MainWindow window;
        window.fixture.watch({"nf_AU0", "nf_RB0"});
        window.fixture.store.setSelected("nf_AU0");
        window.makeTasks();
        window.tasks->shown();
        // The number of loads that shown() starts is taken as a base, not fixed. With a base of 1,
        // index 0 is the nf_AU0 load, index 1 the nf_RB0 load and index 2 the weekly one, so
        // `first - 1` and `first` below pick the load that each change must have ended.
        const int first = int(window.services.historyCalls.size());
        QVERIFY(first >= 1);
        QCOMPARE(window.services.historyCalls.last().instrument.symbol, QString("nf_AU0"));

        // No settle() comes between a store change and its checks: the old load must be cancelled
        // and the new one started before the setter returns.
        window.fixture.store.setSelected("nf_RB0");
        QCOMPARE(window.tasks->chartIdentity(), window.fixture.store.chartIdentity());
        QCOMPARE(window.services.historyCalls.size(), first + 1);
        QVERIFY(window.services.historyCalls[first - 1].reply->isSettled());
        QCOMPARE(window.services.historyCalls.last().instrument.symbol, QString("nf_RB0"));
        QVERIFY(!window.services.historyCalls.last().reply->isSettled());

        // A change that leaves the identity as it is starts nothing.
        window.fixture.store.setFavorites(window.fixture.store.favorites());
        window.fixture.store.setInstruments(window.fixture.store.instruments());
        QCOMPARE(window.services.historyCalls.size(), first + 1);

        window.fixture.store.setPeriod(Period::week);
        QCOMPARE(window.services.historyCalls.size(), first + 2);
        QVERIFY(window.services.historyCalls[first].reply->isSettled());

        // Hidden, the window loads no chart.
        window.tasks->hidden();
        QVERIFY(window.services.historyCalls.last().reply->isSettled());
        window.fixture.store.setSelected("nf_AU0");
        QCOMPARE(window.services.historyCalls.size(), first + 2);
    }

    // The store announces a change once it is whole: the chart task reacts inside the signal.
    void aQuoteFailureKeepsTheFiveMinuteChartAndRecoveryMergesIntoIt()
    {
        MainWindow window;
        window.fixture.watch({"nf_RB0"});
        window.fixture.store.setSelected("nf_RB0");
        window.fixture.store.setPeriod(Period::five);
        window.makeTasks();
        window.tasks->shown();
        window.answerHistory(fiveMinuteBars(1, 5));
        const QStringList shown = historyTimes(window.fixture);
        QCOMPARE(shown.size(), 5);
        const qsizetype loads = window.services.historyCalls.size();

        window.quotes.failure = std::make_exception_ptr(MarketError("断开"));
        awaited(window.fixture.store.refresh());
        QVERIFY(window.fixture.store.error());
        QCOMPARE(window.services.historyCalls.size(), loads);
        QCOMPARE(historyTimes(window.fixture), shown);
        QVERIFY(!window.fixture.store.candles().isEmpty());
        QVERIFY(!window.fixture.store.chartLoading());

        // Back again, the chart reloads at once and the download is merged into the bars held.
        window.quotes.failure = nullptr;
        window.services.advance(window.fixture.store.refreshInterval());
        awaited(window.fixture.store.refresh());
        QVERIFY(!window.fixture.store.error());
        QCOMPARE(window.services.historyCalls.size(), loads + 1);
        // A reload over bars already held does not count as loading, although its reply is still
        // open. The adjustment mode test is the opposite case: there the bars are dropped and
        // chartLoading() is true.
        QVERIFY(!window.fixture.store.chartLoading());
        QVERIFY(!window.fixture.store.candles().isEmpty());
        window.answerHistory(fiveMinuteBars(3, 6));
        // The store holds 09:05 to 09:25 and receives 09:15 to 09:30. The expected result is 09:10
        // to 09:30: bars 2 to 5, without the oldest, plus the new bar 6. A plain replacement would
        // begin at 09:15.
        QCOMPARE(historyTimes(window.fixture), shown.mid(1) + times(fiveMinuteBars(6, 6).current));
    }

    void anotherAdjustmentModeLoadsAtOnceEvenWhileAFailedLoadWaits()
    {
        MainWindow window;
        window.fixture.watch({"gb_aapl"});
        window.fixture.store.setSelected("gb_aapl");
        window.fixture.store.setPeriod(Period::five);
        window.makeTasks();
        window.tasks->shown();
        window.answerHistory(fiveMinuteBars(1, 3));
        QVERIFY(!window.fixture.store.candles().isEmpty());
        const qsizetype loads = window.services.historyCalls.size();
        // Puts the next chart retry 30 ahead on the fake steady clock, so a load that appears
        // without the clock moving can only come from the mode change.
        window.fixture.setChartRetryAt(window.services.steadyIn(30));

        window.fixture.store.setStockAdjustmentMode(StockAdjustmentMode::none);
        QCOMPARE(window.services.historyCalls.size(), loads + 1);
        QCOMPARE(window.services.historyCalls.last().detail,
                 Periods::rawValue(Period::five) + StockAdjustmentModes::rawValue(StockAdjustmentMode::none));
        // The old mode's bars are gone while the new ones load.
        QVERIFY(window.fixture.store.candles().isEmpty());
        QVERIFY(window.fixture.store.chartLoading());
    }

    void anotherSidebarGroupClearsTheSearchAndShowsEverything()
    {
        MainWindow window;
        window.fixture.watch({"nf_AU0"});
        window.fixture.store.setGroups({{"G1", "组", {"nf_AU0"}}});
        window.makeTasks();
        window.state.setMarket("期货");
        // Search and market get other values first; otherwise the checks could pass without the
        // group change having reset anything.
        window.state.setSearch("AU");
        window.fixture.store.setSidebarGroupID("G1");
        QCOMPARE(window.state.search(), QString());
        QCOMPARE(window.state.market(), QString("自选"));
    }

    // Quotes first, then the chart, and the counter last, so panels reload on fresh quotes.
    void refreshingRunsItsStepsInOrder()
    {
        MainWindow window;
        window.fixture.watch({"nf_AU0"});
        window.fixture.store.setSelected("nf_AU0");
        // Holding keeps the quote reply open until the test resumes it, which stops the refresh in
        // its first step so that the absence of a chart load can be seen.
        window.quotes.holding = true;
        CancelSource lifetime;
        static_cast<void>(refreshEverything(window.fixture.store, lifetime.token()));
        QCOMPARE(window.quotes.calls.size(), 1);
        QVERIFY(window.services.historyCalls.isEmpty());
        QCOMPARE(window.fixture.store.monitorRefresh(), 0);

        window.quotes.calls.first().reply->resume(window.quotes.answer({"nf_AU0"}));
        FakeMarketServices::settle();
        QCOMPARE(window.services.historyCalls.size(), 1);
        QCOMPARE(window.fixture.store.monitorRefresh(), 0);

        window.services.historyCalls.first().reply->resume(ContractHistoryData{});
        FakeMarketServices::settle();
        QCOMPARE(window.fixture.store.monitorRefresh(), 1);
    }

    void aCancelledRefreshLeavesTheCounter()
    {
        MainWindow window;
        window.fixture.watch({"nf_AU0"});
        window.quotes.holding = true;
        // Held by pointer so that the source can be destroyed in mid-refresh, which the refresh
        // has to take as a cancel. The quote reply is never resumed, and the counter must still be
        // 0 after settle().
        auto lifetime = std::make_unique<CancelSource>();
        static_cast<void>(refreshEverything(window.fixture.store, lifetime->token()));
        lifetime.reset();
        FakeMarketServices::settle();
        QCOMPARE(window.fixture.store.monitorRefresh(), 0);
    }
};

QTEST_GUILESS_MAIN(TestMarketViewTasks)
#include "tst_marketviewtasks.moc"
