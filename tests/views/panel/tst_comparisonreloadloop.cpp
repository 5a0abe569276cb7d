/*
 * Checks the coroutine that keeps one comparison chart up to date, along with the two helpers it
 * can be judged by: the key that identifies a run and the choice of the next step. A pass either
 * loads data in full or merges the newest quote into the last bar, then sleeps until the next
 * pass. Loads and sleeps are fakes that stay pending until a test answers them, and the clock
 * moves only when a test advances it, so passes can be counted exactly. Cancelling through the
 * token source ends the run.
 */
#include "../../stores/market/FakeMarketServices.h"
#include "../../stores/market/MarketStoreFixture.h"
#include "CandleBuilders.h"
#include "IntradayBuilders.h"
#include "QuoteBuilders.h"
#include "stores/monitor/ComparisonChartStore.h"
#include "views/panel/ComparisonReloadLoop.h"

#include <QtTest>
#include <chrono>

namespace {

using namespace std::chrono_literals;
using ComparisonReloadLoop::Step;

const Instrument moutai{QStringLiteral("sh600519"), QStringLiteral("贵州茅台")};
const Instrument rebar{QStringLiteral("nf_RB2510"), QStringLiteral("螺纹钢2510")};

// Consecutive days from 2024-05-01 with the close rising by one from 10: days(3) ends on
// 2024-05-03 with a close of 12.
ContractHistoryData days(int count)
{
    ContractHistoryData data;
    for (int i = 0; i < count; ++i)
        data.current.append(bar(QDate(2024, 5, 1).addDays(i).toString(Qt::ISODate), 10, 11, 9, 10 + i, 5));
    return data;
}

// A loop over one chart store, everything on fakes that wait for the test.
struct Loop
{
    explicit Loop(const Instrument &instrument, bool intraday = false)
        : chart(instrument, MonitorChartPreference{QStringLiteral("日 K"), intraday}, fake.services())
    {
    }

    // The loop runs at once up to its first wait, so the first load is already recorded when this
    // returns, without a settle.
    void start() { task.emplace(ComparisonReloadLoop::run(f.store, chart, fake.services(), source.token())); }
    // Ends the pending sleep: the next pass runs.
    void nextPass()
    {
        // Needs a sleep that is still pending: the load before it must have been answered, or
        // skipped as during recovery.
        fake.sleeps.last().reply->resume();
        FakeMarketServices::settle();
    }

    // The order of these members matters. The fixture and the chart are built from the fake, so it
    // comes first; the task comes last so that it is destroyed before the store, chart and token
    // source that the loop works on.
    FakeMarketServices fake;
    MarketStoreFixture f{fake.services()};
    ComparisonChartStore chart;
    CancelSource source;
    std::optional<QCoro::Task<void>> task;
};

} // namespace

class TestComparisonReloadLoop : public QObject
{
    Q_OBJECT

private slots:
    // The key is symbol, mode label, refresh counter, connection generation and, for stock candles
    // only, the adjustment. With 7 and 3 the counters read as 73.
    void theKeyJoinsIdentityCountersAndTheAdjustmentOfStockCandles_data()
    {
        QTest::addColumn<Instrument>("instrument");
        QTest::addColumn<bool>("intraday");
        QTest::addColumn<QString>("key");
        QTest::newRow("stock candles") << moutai << false << "sh600519日 K73backward";
        QTest::newRow("stock intraday") << moutai << true << "sh600519分时73";
        QTest::newRow("future candles") << rebar << false << "nf_RB2510日 K73";
    }

    void theKeyJoinsIdentityCountersAndTheAdjustmentOfStockCandles()
    {
        QFETCH(Instrument, instrument);
        QFETCH(bool, intraday);
        QFETCH(QString, key);
        FakeMarketServices fake;
        MarketStoreFixture f(fake.services());
        ComparisonChartStore chart(instrument, MonitorChartPreference{QStringLiteral("日 K"), intraday}, fake.services());
        // Two different digits, so that swapping the counters would show in the key.
        f.store.setMonitorRefresh(7);
        f.store.setConnectionGeneration(3);
        f.store.setStockAdjustmentMode(StockAdjustmentMode::backward);
        QCOMPARE(ComparisonReloadLoop::key(f.store, chart), key);
    }

    // Only candles that exist and are not yet due get the cheap refresh. Zero seconds left already
    // counts as due, and intraday or an empty chart loads in full although 5 seconds remain.
    void theNextStep_data()
    {
        QTest::addColumn<bool>("intraday");
        QTest::addColumn<bool>("empty");
        QTest::addColumn<int>("secondsToFullLoad");
        QTest::addColumn<Step>("step");
        QTest::newRow("candles between full loads") << false << false << 5 << Step::refreshNewest;
        QTest::newRow("full load due") << false << false << 0 << Step::fullLoad;
        QTest::newRow("no candles yet") << false << true << 5 << Step::fullLoad;
        QTest::newRow("intraday") << true << false << 5 << Step::fullLoad;
    }

    void theNextStep()
    {
        QFETCH(bool, intraday);
        QFETCH(bool, empty);
        QFETCH(int, secondsToFullLoad);
        QFETCH(Step, step);
        const SteadyTime now{1000s};
        QCOMPARE(ComparisonReloadLoop::nextStep(intraday, empty, now, now + std::chrono::seconds(secondsToFullLoad)),
                 step);
    }

    void candlesLoadInFullEvery30SecondsAndRefreshTheNewestBarBetween()
    {
        Loop loop(moutai);
        loop.fake.setNow(QStringLiteral("2024-05-08 10:00:00"));
        // Starts the pass a quarter of a second into a second, so that pacing to the next whole
        // second leaves 750 ms, not a full 1000.
        loop.fake.advance(0.25);
        loop.start();
        QCOMPARE(loop.fake.historyCalls.size(), 1);
        loop.fake.historyCalls.last().reply->resume(days(3));
        FakeMarketServices::settle();
        QCOMPARE(loop.chart.candles().size(), 3);
        // Paced to the next whole second after the pass began.
        QCOMPARE(loop.fake.sleeps.size(), 1);
        QCOMPARE(loop.fake.sleeps.last().detail, QStringLiteral("750"));

        // The first load was made at 0.25 s. These 29 passes bring the clock to 29.25 s, short of
        // the 30 s interval, so they refresh without loading. Finished sleeps stay in the list: 1
        // from the first pass plus 29 makes 30.
        for (int pass = 0; pass < 29; ++pass) {
            loop.fake.advance(1);
            loop.nextPass();
        }
        QCOMPARE(loop.fake.historyCalls.size(), 1);
        QCOMPARE(loop.fake.sleeps.size(), 30);
        // The clock now reads 30.25 s, exactly 30 s after the first load, and the second full load
        // is made.
        loop.fake.advance(1);
        loop.nextPass();
        QCOMPARE(loop.fake.historyCalls.size(), 2);
    }

    void eachPassHandsTheNewestQuoteToTheChart()
    {
        Loop loop(moutai);
        loop.start();
        loop.fake.historyCalls.last().reply->resume(days(3));
        FakeMarketServices::settle();
        // The quote carries the date of the last bar, 2024-05-03, whose close is 12 until the next
        // pass turns it into 42.
        loop.f.store.setQuotes({{moutai.symbol, quoteAt(moutai.symbol, "2024-05-03 14:00:00", 42, 12, 42, 9, 5)}});
        loop.nextPass();
        QCOMPARE(loop.chart.candles().last().close, 42.0);
    }

    void intradayLoadsEveryPass()
    {
        Loop loop(moutai, true);
        loop.start();
        QCOMPARE(loop.fake.intradayCalls.size(), 1);
        loop.fake.intradayCalls.last().reply->resume(dayOf("2024-05-08", {minuteAt("09:30", 10)}));
        FakeMarketServices::settle();
        // The clock has not moved, so this load comes from the pass itself and not from the 30 s
        // interval.
        loop.nextPass();
        QCOMPARE(loop.fake.intradayCalls.size(), 2);
        QCOMPARE(loop.fake.historyCalls.size(), 0);
    }

    void nothingLoadsWhileTheStoreRecoversButThePaceGoesOn()
    {
        Loop loop(moutai);
        // Set before the start, so that the very first pass already finds the store recovering.
        loop.f.setRecovering(true);
        loop.start();
        loop.nextPass();
        QCOMPARE(loop.fake.historyCalls.size(), 0);
        // One sleep for each of the two passes: a skipped load does not stop the pacing.
        QCOMPARE(loop.fake.sleeps.size(), 2);
        loop.f.setRecovering(false);
        loop.nextPass();
        // The chart is still empty, so the first pass after the recovery loads in full.
        QCOMPARE(loop.fake.historyCalls.size(), 1);
    }

    void cancellingEndsTheLoopInASleepOrALoad()
    {
        Loop loop(moutai);
        loop.start();
        // In the load.
        loop.source.cancel();
        FakeMarketServices::settle();
        QVERIFY(loop.task->isReady());
        // The load was never answered, and the cancelled loop must not go on to its sleep.
        QCOMPARE(loop.fake.sleeps.size(), 0);

        // A second loop with its own token source, this time cancelled while it sleeps.
        Loop sleeping(moutai);
        sleeping.start();
        sleeping.fake.historyCalls.last().reply->resume(days(1));
        FakeMarketServices::settle();
        sleeping.source.cancel();
        FakeMarketServices::settle();
        QVERIFY(sleeping.task->isReady());
        // Still the one sleep that was cancelled: no further pass began.
        QCOMPARE(sleeping.fake.sleeps.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestComparisonReloadLoop)
#include "tst_comparisonreloadloop.moc"
