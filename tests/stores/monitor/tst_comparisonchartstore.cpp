/*
 * Exercises ComparisonChartStore against fake market services and fake clocks: what it shows, when
 * it sends a request and which signals it emits. A test builds a StoreFixture, starts a load,
 * answers the recorded request through its reply and then compares the store's fields, the request
 * count or the signal counts. A load that sends no request is how a running wait shows itself, so
 * many tests probe a deadline one millisecond before it and again right on it. Time moves only
 * when a test calls advance() or setNow(), which keeps those edges exact.
 */
#include "../market/FakeMarketServices.h"
#include "Awaited.h"
#include "CandleBuilders.h"
#include "IntradayBuilders.h"
#include "QuoteBuilders.h"
#include "SessionBars.h"
#include "SignalSpies.h"
#include "market/quotes/MarketError.h"
#include "platform/FailureText.h"
#include "sources/gate/OrvelRequestFailure.h"
#include "stores/monitor/ComparisonChartStore.h"

#include <QtTest>
#include <limits>
#include <vector>

namespace {

using Counts = QMap<QString, int>;

// Used by the tests that don't concern the minute repair; the second instrument below serves the
// minute repair tests.
const Instrument moutai{QStringLiteral("sh600519"), QStringLiteral("贵州茅台")};
const Instrument rebar{QStringLiteral("nf_RB2410"), QStringLiteral("螺纹钢")};

// `count` daily bars from 2018-01-01, each close one above the last.
ContractHistoryData dailyBars(int count, double firstClose = 10)
{
    ContractHistoryData data;
    const QDate first(2018, 1, 1);
    // dailyBars(3) closes at 10, 11 and 12 on January 1 to 3, so a quote of 2018-01-04 falls on
    // the first day after the history. Weekends are not skipped.
    for (int i = 0; i < count; ++i) {
        const double close = firstClose + i;
        data.current.append(bar(first.addDays(i).toString(Qt::ISODate), close, close + 1, close - 1, close, 10));
    }
    return data;
}

// One live day of five-minute bars ending 2024-05-07 10:35, or its newest `newest` bars.
ContractHistoryData fiveMinuteBars(qsizetype newest = -1)
{
    ContractHistoryData data;
    data.current = fiveMinuteSessionBars(1);
    // The default of -1 keeps the whole day. A count must not exceed the bars available, as
    // QList::last(n) requires.
    if (newest >= 0)
        data.current = data.current.last(newest);
    return data;
}

// All four prices equal `last`, so a test can recognise a merged quote by that single number.
Quote tick(const Instrument &instrument, const QString &stamp, double last)
{
    return quoteAt(instrument.symbol, stamp, last, last, last, last, 100);
}

std::exception_ptr marketError(const QString &message)
{
    return std::make_exception_ptr(MarketError(message));
}

// A failure that carries the service's own wish for a pause, in seconds, next to the store's own
// backoff.
std::exception_ptr busy(double retryAfter)
{
    return std::make_exception_ptr(OrvelRequestFailure(QStringLiteral("服务繁忙"), retryAfter,
                                                       OrvelConnectionIssue::limited));
}

// A store on fake loads and clocks, its signals counted.
struct StoreFixture
{
    // The store's initializer calls services() while the fixture is still being built, so whatever
    // services() touches has to be constructed by then.
    explicit StoreFixture(const Instrument &instrument = moutai, const MonitorChartPreference &preference = {})
        : store(instrument, preference, services())
    {
        spies.watch(store);
    }

    MarketServices services()
    {
        // The wrapper captures the fake's original handler before replacing it, notes the
        // requested day and then forwards the call. The day must be noted first, because
        // forwarding moves it away. The lambda holds `this`, so a fixture must stay at its address
        // while the store lives.
        MarketServices s = fakes.services();
        s.intraday = [this, intraday = s.intraday](Instrument instrument, std::optional<QString> day,
                                                   CancelToken token) {
            quoteDays.append(day);
            return intraday(std::move(instrument), std::move(day), std::move(token));
        };
        return s;
    }

    // A load answered with `history`; false when it asked for nothing.
    bool loadHistory(ContractHistoryData history, std::optional<Quote> quote = std::nullopt,
                     StockAdjustmentMode mode = StockAdjustmentMode::forward)
    {
        // Whether the load asked is read from the call count straight after it starts, so the
        // store has to send its request before it first suspends. With an unchanged count there is
        // no new reply, and last() would pick an older, already answered one.
        const auto asked = fakes.historyCalls.size();
        auto load = capture(store.load(std::move(quote), mode));
        if (fakes.historyCalls.size() == asked)
            return false;
        fakes.historyCalls.last().reply->resume(std::move(history));
        // Waiting for the load to finish means the caller sees the store after the answer was
        // applied.
        awaited(load);
        return true;
    }

    // The intraday twin of loadHistory: it watches the other call list and leaves the adjustment
    // at the store's default.
    bool loadIntraday(IntradaySeries series, std::optional<Quote> quote = std::nullopt)
    {
        const auto asked = fakes.intradayCalls.size();
        auto load = capture(store.load(std::move(quote)));
        if (fakes.intradayCalls.size() == asked)
            return false;
        fakes.intradayCalls.last().reply->resume(std::move(series));
        awaited(load);
        return true;
    }

    // A load that fails with `error`; false when it asked for nothing.
    bool loadFailing(std::exception_ptr error)
    {
        // The sum of both lists is compared because the store's mode decides which one grows. A
        // refused load returns before the error is used, so it adds nothing to the store's failure
        // count.
        const auto asked = fakes.historyCalls.size() + fakes.intradayCalls.size();
        auto load = capture(store.load(std::nullopt));
        if (fakes.historyCalls.size() + fakes.intradayCalls.size() == asked)
            return false;
        // The request went to the service for the current mode, so its reply is the last one in
        // that list.
        if (store.intradayMode())
            fakes.intradayCalls.last().reply->fail(std::move(error));
        else
            fakes.historyCalls.last().reply->fail(std::move(error));
        awaited(load);
        return true;
    }

    int requests() const { return int(fakes.historyCalls.size() + fakes.intradayCalls.size()); }

    Counts counts() const { return spies.counts(); }

    // Declaration order matters here. services() uses `fakes` and runs while `store` is being
    // initialized, so `fakes` and `quoteDays` must come before it. Destruction runs the other way,
    // so the spies go first and the fakes outlive the store.
    FakeMarketServices fakes;
    QList<std::optional<QString>> quoteDays;
    ComparisonChartStore store;
    SignalSpies spies;
};

// Ends at 09:32, so a quote stamped 09:33 opens a new minute instead of changing an existing one.
const IntradaySeries morning = dayOf(QStringLiteral("2024-05-08"),
                                     {minuteAt("09:30", 10), minuteAt("09:31", 10.2), minuteAt("09:32", 10.1)});

// The wall clock set during a wait, as the user or NTP would (the fixture's clock reads 2024-05-08 10:00).
void wallClockSettings()
{
    // A deadline kept in wall time would break in both rows: set back an hour, a 2 s wait would
    // last 3602 s; set on a day, it would be over at once.
    QTest::addColumn<QString>("wallClock");
    QTest::newRow("set back an hour") << "2024-05-08 09:00:00";
    QTest::newRow("set on a day") << "2024-05-09 10:00:00";
}

} // namespace

// Qt Test runs a slot once per row of its `_data` partner. Each run builds its own StoreFixture,
// so waits, failure counts and held bars don't leak from one row to the next.
class TestComparisonChartStore : public QObject
{
    Q_OBJECT

private slots:
    void identityFollowsThePreference_data()
    {
        QTest::addColumn<QString>("period");
        QTest::addColumn<bool>("intraday");
        QTest::addColumn<QString>("identity");
        // The identity is the symbol followed directly by the period's label. Empty and unknown
        // period names fall back to the day chart.
        QTest::newRow("empty period") << "" << false << "sh600519日 K";
        QTest::newRow("unknown period") << "foo" << false << "sh600519日 K";
        QTest::newRow("five minutes") << "5 分" << false << "sh6005195 分";
        QTest::newRow("week") << "周 K" << false << "sh600519周 K";
        // Intraday mode wins over the stored period, which no longer shows in the identity.
        QTest::newRow("intraday") << "5 分" << true << "sh600519分时";
    }

    void identityFollowsThePreference()
    {
        QFETCH(QString, period);
        QFETCH(bool, intraday);
        QFETCH(QString, identity);
        StoreFixture f(moutai, MonitorChartPreference{period, intraday});
        QCOMPARE(f.store.identity(), identity);
        QCOMPARE(f.store.intradayMode(), intraday);
        // Construction alone sends nothing and shows nothing; the first load() does that.
        QVERIFY(f.store.candles().isEmpty());
        QVERIFY(!f.store.intraday());
        QVERIFY(!f.store.loading());
        QVERIFY(!f.store.error());
    }

    void newIdentityPausesApplyUntilTheNextLoad_data()
    {
        QTest::addColumn<bool>("toIntraday");
        QTest::newRow("new period") << false;
        QTest::newRow("intraday switched on") << true;
    }

    void newIdentityPausesApplyUntilTheNextLoad()
    {
        QFETCH(bool, toIntraday);
        StoreFixture f;
        QVERIFY(f.loadHistory(dailyBars(3)));
        // Kept for comparison: the old chart stays visible after the switch until the next load
        // begins.
        const QList<Candle> shown = f.store.candles();

        if (toIntraday)
            f.store.setIntradayMode(true);
        else
            f.store.setPeriod(Period::week);
        // Drops the signals of the first load and of the switch itself, so that only apply() is
        // measured.
        f.spies.reset();
        // This quote would add a fourth daily candle at 99 if it were applied. The bars shown
        // still belong to the old identity, so it must leave them alone.
        f.store.apply(tick(moutai, "2018-01-04 10:00:00", 99));
        QCOMPARE(f.counts(), Counts());
        QCOMPARE(f.store.candles(), shown);

        // The next load starts over for the new identity.
        auto load = capture(f.store.load(std::nullopt));
        QVERIFY(f.store.candles().isEmpty());
        QVERIFY(f.store.loading());
        // The new period asks the history service a second time, while the switch to intraday
        // leaves that count at 1 and asks the other service once.
        QCOMPARE(f.fakes.historyCalls.size(), toIntraday ? 1 : 2);
        QCOMPARE(f.fakes.intradayCalls.size(), toIntraday ? 1 : 0);
        if (toIntraday)
            f.fakes.intradayCalls.last().reply->resume(morning);
        else
            f.fakes.historyCalls.last().reply->resume(dailyBars(14));
        awaited(load);
        QCOMPARE(f.store.intraday().has_value(), toIntraday);
        // 2018-01-01 is a Monday, so the fourteen daily bars fill exactly two calendar weeks.
        QCOMPARE(f.store.candles().size(), toIntraday ? 0 : 2); // two weeks
    }

    void prepareForReloadKeepsOnlyAHeldFiveMinuteChart_data()
    {
        QTest::addColumn<QString>("period");
        QTest::addColumn<bool>("preparedBefore");
        QTest::addColumn<StockAdjustmentMode>("adjustment");
        QTest::addColumn<bool>("keeps");
        // Before the first call no adjustment is on record, so even the default one counts as a
        // change and clears the chart.
        QTest::newRow("first call") << "5 分" << false << StockAdjustmentMode::forward << false;
        QTest::newRow("same adjustment") << "5 分" << true << StockAdjustmentMode::forward << true;
        QTest::newRow("new adjustment") << "5 分" << true << StockAdjustmentMode::none << false;
        QTest::newRow("fifteen minutes") << "15 分" << true << StockAdjustmentMode::forward << false;
        QTest::newRow("day") << "日 K" << true << StockAdjustmentMode::forward << false;
    }

    void prepareForReloadKeepsOnlyAHeldFiveMinuteChart()
    {
        QFETCH(QString, period);
        QFETCH(bool, preparedBefore);
        QFETCH(StockAdjustmentMode, adjustment);
        QFETCH(bool, keeps);
        StoreFixture f(moutai, MonitorChartPreference{period, false});
        // Puts the adjustment on record, so that the later call can be recognised as the same one.
        if (preparedBefore)
            f.store.prepareForReload(StockAdjustmentMode::forward);
        QVERIFY(f.loadHistory(fiveMinuteBars()));
        const QList<Candle> shown = f.store.candles();
        QVERIFY(!shown.isEmpty());
        // Left unanswered on purpose: the reset has to void a load that is already under way.
        auto inFlight = capture(f.store.load(std::nullopt));

        f.store.prepareForReload(adjustment);
        QCOMPARE(f.store.candles(), keeps ? shown : QList<Candle>());
        // The load in flight is void either way.
        f.fakes.historyCalls.last().reply->resume(dailyBars(2));
        awaited(inFlight);
        QCOMPARE(f.store.candles(), keeps ? shown : QList<Candle>());
        // A voided load must not leave the loading flag raised.
        QVERIFY(!f.store.loading());
    }

    void resetsLiftAFailuresWait_data()
    {
        QTest::addColumn<QString>("reset");
        QTest::addColumn<bool>("keeps");
        QTest::newRow("prepare, same adjustment") << "same" << true;
        QTest::newRow("prepare, new adjustment") << "new" << false;
        QTest::newRow("invalidate") << "invalidate" << false;
    }

    // A view that reloads inside the reset's signals must already see the wait lifted.
    void resetsLiftAFailuresWait()
    {
        QFETCH(QString, reset);
        QFETCH(bool, keeps);
        StoreFixture f(moutai, MonitorChartPreference{QStringLiteral("5 分"), false});
        f.store.prepareForReload(StockAdjustmentMode::forward);
        QVERIFY(f.loadHistory(fiveMinuteBars()));
        // Sets a 30 s wait. The clock is not moved again in this test, so any later request proves
        // that the reset lifted the wait and not that it ran out.
        QVERIFY(f.loadFailing(busy(30)));
        QVERIFY(!f.loadFailing(marketError("x")));

        // Holds the tasks of loads started inside the signal, so they can be awaited after their
        // reply has been given.
        std::vector<QCoro::Task<Outcome<void>>> reloads;
        // Single shot, because the answer to this reload changes the candles again and would
        // otherwise start yet another load from the same slot.
        connect(
            &f.store, &ComparisonChartStore::candlesChanged, &f.store,
            [&] { reloads.push_back(capture(f.store.load(std::nullopt))); }, Qt::SingleShotConnection);
        if (reset == "invalidate")
            f.store.invalidate();
        else
            f.store.prepareForReload(reset == "same" ? StockAdjustmentMode::forward : StockAdjustmentMode::backward);
        // Two requests were made before the reset. A reset that clears the chart emits
        // candlesChanged, and the slot sends the third from inside it; one that keeps the bars
        // emits nothing, so the test sends the third itself.
        QCOMPARE(f.fakes.historyCalls.size(), keeps ? 2 : 3);
        if (keeps)
            reloads.push_back(capture(f.store.load(std::nullopt)));
        QCOMPARE(f.fakes.historyCalls.size(), 3);
        QCOMPARE(f.store.candles().isEmpty(), !keeps);
        f.fakes.historyCalls.last().reply->resume(fiveMinuteBars(2));
        for (auto &reload : reloads)
            awaited(reload);
        QVERIFY(!f.store.error());
        // The answer holds only two bars. With the history kept they merge into the full day;
        // after a clearing reset they are all there is.
        QCOMPARE(f.store.candles().size(), keeps ? fiveMinuteBars().current.size() : 2);
    }

    void invalidateKeepsTheFailureCount()
    {
        StoreFixture f;
        QVERIFY(f.loadFailing(marketError("x")));
        // Lifts the wait and clears the error, so the next attempt goes out without moving the
        // clock.
        f.store.invalidate();
        QVERIFY(!f.store.error());
        QVERIFY(f.loadFailing(marketError("x")));
        // The attempt after the reset counts as the second failure in a row and so waits 4 s. Had
        // invalidate() cleared the count, the wait would be 2 s and the check at 3.999 s would
        // find a request.
        f.fakes.advance(3.999);
        QVERIFY(!f.loadFailing(marketError("x")));
        f.fakes.advance(0.001);
        QVERIFY(f.loadFailing(marketError("x")));
    }

    void intradayAsksForTheQuotesDay_data()
    {
        QTest::addColumn<bool>("withQuote");
        QTest::addColumn<std::optional<QString>>("day");
        QTest::newRow("no quote") << false << std::optional<QString>();
        QTest::newRow("quote") << true << std::optional<QString>(QStringLiteral("2025-03-14"));
    }

    void intradayAsksForTheQuotesDay()
    {
        QFETCH(bool, withQuote);
        QFETCH(std::optional<QString>, day);
        StoreFixture f(moutai, MonitorChartPreference{QStringLiteral("日 K"), true});
        const auto quote = withQuote ? std::optional<Quote>(tick(moutai, "2025-03-14 10:31:00", 10.3)) : std::nullopt;
        // The series ends at 10:30 and the quote is of 10:31, so merging it adds a second point.
        QVERIFY(f.loadIntraday(dayOf(QStringLiteral("2025-03-14"), {minuteAt("10:30", 10)}), quote));
        // The day is cut from the quote's time stamp. Without a quote the service gets no day at
        // all.
        QCOMPARE(f.quoteDays, QList<std::optional<QString>>({day}));
        QVERIFY(f.fakes.historyCalls.isEmpty());
        QVERIFY(f.store.intraday());
        // The load's quote is merged in as the live minute.
        QCOMPARE(f.store.intraday()->points.size(), withQuote ? 2 : 1);
    }

    void loadingRisesOnlyWhileNothingIsShown()
    {
        StoreFixture f;
        auto first = capture(f.store.load(std::nullopt));
        QVERIFY(f.store.loading());
        // Starting the first load announces both charts once, although nothing has been downloaded
        // yet.
        QCOMPARE(f.counts(), Counts({{"candlesChanged", 1}, {"intradayChanged", 1}, {"loadingChanged", 1}}));
        f.spies.reset();
        f.fakes.historyCalls.last().reply->resume(dailyBars(3));
        awaited(first);
        QVERIFY(!f.store.loading());
        QCOMPARE(f.counts(), Counts({{"candlesChanged", 1}, {"loadingChanged", 1}}));

        f.spies.reset();
        auto reload = capture(f.store.load(std::nullopt));
        QVERIFY(!f.store.loading());
        // The same bars again: with nothing different to show, the whole reload stays silent, and
        // the loading flag was not raised because candles were on screen.
        f.fakes.historyCalls.last().reply->resume(dailyBars(3));
        awaited(reload);
        QCOMPARE(f.counts(), Counts());
    }

    void onlyTheLaterOfOverlappingLoadsApplies_data()
    {
        QTest::addColumn<bool>("laterAnswersFirst");
        QTest::newRow("earlier answers first") << false;
        QTest::newRow("later answers first") << true;
    }

    void onlyTheLaterOfOverlappingLoadsApplies()
    {
        QFETCH(bool, laterAnswersFirst);
        StoreFixture f;
        auto first = capture(f.store.load(std::nullopt));
        auto second = capture(f.store.load(std::nullopt));
        // The second load sends its own request and does not wait for the first.
        QCOMPARE(f.fakes.historyCalls.size(), 2);
        const auto earlier = f.fakes.historyCalls[0].reply;
        const auto later = f.fakes.historyCalls[1].reply;
        if (laterAnswersFirst) {
            // Closes start at 20 here, so the final check can tell whose answer was used.
            later->resume(dailyBars(2, 20));
            awaited(second);
            earlier->fail(marketError("x"));
            awaited(first);
        } else {
            // The stale failure arrives while the later load is still pending. It must neither set
            // an error nor end that load.
            earlier->fail(marketError("x"));
            awaited(first);
            later->resume(dailyBars(2, 20));
            awaited(second);
        }
        QCOMPARE(f.store.candles().size(), 2);
        QCOMPARE(f.store.candles().first().close, 20.0);
        QVERIFY(!f.store.error());
        QVERIFY(!f.store.loading());
        // The stale failure counted for nothing: the next load goes out at once.
        QVERIFY(f.loadHistory(dailyBars(2)));
    }

    void switchingToIntradayDuringACandleLoad()
    {
        StoreFixture f;
        QVERIFY(f.loadHistory(dailyBars(3)));
        auto candleLoad = capture(f.store.load(std::nullopt));
        f.store.setIntradayMode(true);
        f.spies.reset();
        // Five bars against the three held: the size check below would show if the voided answer
        // had slipped in.
        f.fakes.historyCalls.last().reply->resume(dailyBars(5));
        awaited(candleLoad);
        // The mode is already intraday but no intraday series has been loaded, so the quote has
        // nothing to go to and must not touch the old candles either.
        f.store.apply(tick(moutai, "2024-05-08 09:33:00", 10.4));
        QCOMPARE(f.counts(), Counts());
        QCOMPARE(f.store.candles().size(), 3);

        auto intradayLoad = capture(f.store.load(std::nullopt));
        QVERIFY(f.store.candles().isEmpty());
        QCOMPARE(f.fakes.intradayCalls.size(), 1);
        f.fakes.intradayCalls.last().reply->resume(morning);
        awaited(intradayLoad);
        // Equal to the plain series, so the quote that came during the pause was not kept for
        // later.
        QCOMPARE(f.store.intraday(), std::optional<IntradaySeries>(morning));
    }

    void consecutiveFailuresWaitLonger()
    {
        StoreFixture f;
        // The wait doubles with each failure in a row: 2, 4, 8, 16, 32. The sixth would be 64 and
        // is capped at 60, where it stays.
        for (const double wait : {2, 4, 8, 16, 32, 60, 60}) {
            QVERIFY(f.loadFailing(marketError("x")));
            f.fakes.advance(wait - 0.001);
            // This probe sends nothing, so it does not count as another failure and the sequence
            // stays in step with the list.
            QVERIFY2(!f.loadFailing(marketError("x")), qPrintable(QString::number(wait)));
            f.fakes.advance(0.001);
        }
        // One success resets the count: the failure after it waits 2 s again, not 60.
        QVERIFY(f.loadHistory(dailyBars(1)));
        QVERIFY(f.loadFailing(marketError("x")));
        f.fakes.advance(2);
        QVERIFY(f.loadHistory(dailyBars(1)));
    }

    void theServiceMayAskForALongerWait_data()
    {
        QTest::addColumn<double>("retryAfter");
        QTest::addColumn<double>("wait");
        // The longer of the service's wish and the store's backoff wins, and the wish is capped at
        // 600 s. After a first failure the backoff is 2 s, so 0.5 gives 2 and 30 gives 30. A NaN
        // is ignored, as it would make every comparison with the deadline false.
        QTest::newRow("30 s") << 30.0 << 30.0;
        QTest::newRow("shorter than the backoff") << 0.5 << 2.0;
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 2.0;
        QTest::newRow("absurdly long") << 1e300 << 600.0;
    }

    void theServiceMayAskForALongerWait()
    {
        QFETCH(double, retryAfter);
        QFETCH(double, wait);
        StoreFixture f;
        QVERIFY(f.loadFailing(busy(retryAfter)));
        QCOMPARE(f.store.error(), std::optional<QString>(QStringLiteral("图表更新失败，自动重试：服务繁忙")));
        f.fakes.advance(wait - 0.001);
        QVERIFY(!f.loadHistory(dailyBars(1)));
        f.fakes.advance(0.001);
        QVERIFY(f.loadHistory(dailyBars(1)));
    }

    void theWaitIgnoresTheWallClockBeingSet_data() { wallClockSettings(); }

    void theWaitIgnoresTheWallClockBeingSet()
    {
        QFETCH(QString, wallClock);
        StoreFixture f;
        QVERIFY(f.loadFailing(marketError("x")));
        // The clock is set after the failure, while the 2 s wait is running. Only the time passed
        // through advance() may end it.
        f.fakes.setNow(wallClock);
        f.fakes.advance(1.999);
        QVERIFY(!f.loadHistory(dailyBars(1)));
        f.fakes.advance(0.001);
        QVERIFY(f.loadHistory(dailyBars(1)));
    }

    void aFailureKeepsWhatIsWorthKeeping_data()
    {
        QTest::addColumn<QString>("period");
        QTest::addColumn<bool>("intraday");
        QTest::addColumn<bool>("keeps");
        // A failure clears a day chart but leaves five-minute bars and an intraday series on
        // screen.
        QTest::newRow("day") << "日 K" << false << false;
        QTest::newRow("five minutes") << "5 分" << false << true;
        QTest::newRow("intraday") << "日 K" << true << true;
    }

    void aFailureKeepsWhatIsWorthKeeping()
    {
        QFETCH(QString, period);
        QFETCH(bool, intraday);
        QFETCH(bool, keeps);
        StoreFixture f(moutai, MonitorChartPreference{period, intraday});
        QVERIFY(intraday ? f.loadIntraday(morning) : f.loadHistory(fiveMinuteBars()));
        const QList<Candle> candles = f.store.candles();
        const auto series = f.store.intraday();

        QVERIFY(f.loadFailing(marketError("行情服务无响应")));
        QCOMPARE(f.store.error(), std::optional<QString>(QStringLiteral("图表更新失败，自动重试：行情服务无响应")));
        QVERIFY(!f.store.loading());
        QCOMPARE(f.store.candles(), keeps ? candles : QList<Candle>());
        // In the two candle rows both sides are empty; in the intraday row the series must survive
        // unchanged.
        QCOMPARE(f.store.intraday(), series);

        // The 5-minute history is still held: a later download of fewer bars adds to it.
        if (!intraday) {
            // Gets past the 2 s wait of this first failure.
            f.fakes.advance(2);
            QVERIFY(f.loadHistory(fiveMinuteBars(3)));
            // The three bars are also part of the held day, so merging leaves its size as it was.
            // The day chart held nothing and shows just the three.
            QCOMPARE(f.store.candles().size(), keeps ? candles.size() : 3);
            QVERIFY(!f.store.error());
        }
    }

    void aCancellationIsAFailureOnlyWhenTheOwnerGoesOn_data()
    {
        QTest::addColumn<bool>("ownerCancels");
        QTest::newRow("shared requests invalidated") << false;
        QTest::newRow("owner cancels") << true;
    }

    void aCancellationIsAFailureOnlyWhenTheOwnerGoesOn()
    {
        QFETCH(bool, ownerCancels);
        StoreFixture f;
        // Stands for the caller's own cancellation, apart from a cancellation that comes from the
        // request itself.
        CancelSource owner;
        auto load = capture(f.store.load(std::nullopt, StockAdjustmentMode::forward, owner.token()));
        QVERIFY(f.store.loading());
        f.spies.reset();
        if (ownerCancels)
            owner.cancel();
        else
            f.fakes.historyCalls.last().reply->cancel();
        const auto outcome = awaited(load);
        QCOMPARE(outcome.cancelled(), ownerCancels);
        // A cancelled owner gets a cancelled outcome and the store stays as it was, with loading
        // still raised. It is no failure, so the next load goes out at once and takes over.
        if (ownerCancels) {
            QCOMPARE(f.counts(), Counts());
            QVERIFY(f.store.loading());
            QVERIFY(f.loadHistory(dailyBars(1))); // no wait
        } else {
            // A request cancelled from elsewhere ends as an ordinary failure: the load itself
            // finishes normally, the error text is set and the usual wait starts.
            const QString text = failureText(std::make_exception_ptr(Cancelled()));
            QCOMPARE(f.store.error(), std::optional<QString>(QStringLiteral("图表更新失败，自动重试：") + text));
            QVERIFY(!f.store.loading());
            QVERIFY(!f.loadHistory(dailyBars(1)));
        }
    }

    void aStoreGoingAwayEndsItsLoadWithoutTouchingIt()
    {
        // On the heap, so that the store can be destroyed while its load is still waiting for an
        // answer.
        auto f = std::make_unique<StoreFixture>();
        auto load = capture(f->store.load(std::nullopt));
        // Takes the fakes along too, so no reply will come. The load has to finish as cancelled by
        // itself, without reaching into the destroyed store.
        f.reset();
        QVERIFY(awaited(load).cancelled());
    }

    // Views react inside the signals: every signal of an operation sees all its fields set.
    void signalsComeAfterTheWholeChange_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::newRow("success after a failure") << "success";
        QTest::newRow("failure") << "failure";
        QTest::newRow("invalidate") << "invalidate";
    }

    void signalsComeAfterTheWholeChange()
    {
        QFETCH(QString, operation);
        StoreFixture f;
        if (operation == "success") {
            // Starting from an error and an empty chart makes the success change candles, loading
            // and error together.
            QVERIFY(f.loadFailing(marketError("x")));
            f.fakes.advance(2);
        } else {
            QVERIFY(f.loadHistory(dailyBars(3)));
        }
        // Started before the slots are connected, so the signals of the start are not recorded,
        // only those of the operation under test.
        auto load = capture(f.store.load(std::nullopt));
        QStringList seen;
        // Takes a snapshot of candle count, loading flag and error; "3 0 -" means three candles,
        // not loading, no error.
        const auto record = [&] {
            seen.append(QStringLiteral("%1 %2 %3")
                            .arg(f.store.candles().size())
                            .arg(f.store.loading())
                            .arg(f.store.error().value_or(QStringLiteral("-"))));
        };
        for (const auto changed : {&ComparisonChartStore::candlesChanged, &ComparisonChartStore::intradayChanged,
                                   &ComparisonChartStore::loadingChanged, &ComparisonChartStore::errorChanged})
            connect(&f.store, changed, &f.store, record);

        QString final;
        if (operation == "invalidate") {
            f.store.invalidate();
            final = "0 0 -";
            f.fakes.historyCalls.last().reply->resume(dailyBars(3)); // void now
        } else if (operation == "failure") {
            f.fakes.historyCalls.last().reply->fail(marketError("x"));
            // The failed day chart is cleared and the error set together, so no signal may show
            // three candles next to the new error.
            final = "0 0 图表更新失败，自动重试：x";
        } else {
            f.fakes.historyCalls.last().reply->resume(dailyBars(3));
            final = "3 0 -";
        }
        awaited(load);
        // Without this, an operation that emitted nothing would pass, as two empty lists are
        // equal.
        QVERIFY(!seen.isEmpty());
        // Every snapshot must already be the final state, whichever signal took it. A field set
        // after the first signal would show up as a differing entry.
        QCOMPARE(seen, QStringList(seen.size(), final));
    }

    void aFiveMinuteReloadKeepsTheOlderBars()
    {
        StoreFixture f(moutai, MonitorChartPreference{QStringLiteral("5 分"), false});
        QVERIFY(f.loadHistory(fiveMinuteBars()));
        const QList<Candle> held = f.store.candles();
        ContractHistoryData newer = fiveMinuteBars(2);
        // Makes the newest bar differ from the held one, which shows that the download wins where
        // both have the same bar.
        newer.current.last().close += 5;
        QVERIFY(f.loadHistory(newer));
        QCOMPARE(f.store.candles().size(), held.size());
        QCOMPARE(f.store.candles().first(), held.first());
        QCOMPARE(f.store.candles().last(), newer.current.last());
    }

    void minuteRepairDoesNothingWhenNotDue_data()
    {
        QTest::addColumn<QString>("state");
        QTest::newRow("intraday mode") << "intraday";
        QTest::newRow("before the retry time") << "waiting";
        QTest::newRow("no history") << "empty";
    }

    void minuteRepairDoesNothingWhenNotDue()
    {
        QFETCH(QString, state);
        StoreFixture f(rebar, MonitorChartPreference{QStringLiteral("5 分"), false});
        // The newest bar ends at 10:35, so this quote would call for a repair if the state under
        // test did not prevent it.
        const Quote due = tick(rebar, "2024-05-07 10:36:00", 3600);
        if (state != "empty") {
            QVERIFY(f.loadHistory(fiveMinuteBars(), due));
            // Gets past the 5 s pause that the load with this quote began, so that it is not the
            // pause that stops the repair.
            f.fakes.advance(10);
        }
        if (state == "intraday")
            f.store.setIntradayMode(true);
        if (state == "waiting")
            QVERIFY(f.loadFailing(marketError("x")));
        // Counted after the setup, because the failing load in the waiting row sends a request of
        // its own.
        const int before = f.requests();
        awaited(f.store.refreshMinuteCandle(due));
        QCOMPARE(f.requests(), before);
    }

    void minuteRepairLoadsOncePerBarWithinFiveSeconds()
    {
        StoreFixture f(rebar, MonitorChartPreference{QStringLiteral("5 分"), false});
        // The newest bar ends 10:35; a quote of 10:34 needs no repair.
        QVERIFY(f.loadHistory(fiveMinuteBars(), std::nullopt, StockAdjustmentMode::none));
        awaited(f.store.refreshMinuteCandle(tick(rebar, "2024-05-07 10:34:30", 3600)));
        QCOMPARE(f.fakes.historyCalls.size(), 1);

        // A quote past the newest bar: the full load records the attempt.
        const Quote due = tick(rebar, "2024-05-07 10:36:00", 3601);
        // Without this record the store could repair at once, right after a download that still
        // lacked the newest bar.
        QVERIFY(f.loadHistory(fiveMinuteBars(), due, StockAdjustmentMode::none));
        f.fakes.advance(4.9);
        awaited(f.store.refreshMinuteCandle(due));
        QCOMPARE(f.fakes.historyCalls.size(), 2);

        f.fakes.advance(0.1);
        // At 5 s the pause is over, so the repair goes out: 4.9 s is too early, 4.9 + 0.1 is not.
        auto repair = capture(f.store.refreshMinuteCandle(due));
        QCOMPARE(f.fakes.historyCalls.size(), 3);
        // The repair asks for forward-adjusted bars here, although the loads before it asked for
        // none.
        QCOMPARE(f.fakes.historyCalls.last().detail, QStringLiteral("5 分forward"));
        f.fakes.historyCalls.last().reply->resume(fiveMinuteBars());
        awaited(repair);
        // The repair brought no newer bar, so the quote is still ahead of the history. The attempt
        // itself started a new pause, which stops a request with each further quote.
        f.fakes.advance(4.9);
        awaited(f.store.refreshMinuteCandle(due));
        QCOMPARE(f.fakes.historyCalls.size(), 3);
    }

    void minuteRepairPauseIgnoresTheWallClockBeingSet_data() { wallClockSettings(); }

    void minuteRepairPauseIgnoresTheWallClockBeingSet()
    {
        QFETCH(QString, wallClock);
        StoreFixture f(rebar, MonitorChartPreference{QStringLiteral("5 分"), false});
        const Quote due = tick(rebar, "2024-05-07 10:36:00", 3601);
        QVERIFY(f.loadHistory(fiveMinuteBars(), due, StockAdjustmentMode::none));
        f.fakes.setNow(wallClock);
        f.fakes.advance(4.9);
        // Captured and not awaited, so a request sent too early shows in the count below and not
        // as a wait for a reply.
        auto early = capture(f.store.refreshMinuteCandle(due));
        QCOMPARE(f.fakes.historyCalls.size(), 1);

        f.fakes.advance(0.1);
        auto repair = capture(f.store.refreshMinuteCandle(due));
        QCOMPARE(f.fakes.historyCalls.size(), 2);
        f.fakes.historyCalls.last().reply->resume(fiveMinuteBars());
        awaited(repair);
    }

    void applyAssignsOnlyOnADifference_data()
    {
        QTest::addColumn<bool>("intraday");
        QTest::newRow("candles") << false;
        QTest::newRow("intraday") << true;
    }

    void applyAssignsOnlyOnADifference()
    {
        QFETCH(bool, intraday);
        StoreFixture f(moutai, MonitorChartPreference{QStringLiteral("日 K"), intraday});
        QVERIFY(intraday ? f.loadIntraday(morning) : f.loadHistory(dailyBars(3)));
        f.spies.reset();
        // One step past the held data in either mode: the minute after 09:32, or the day after the
        // third bar.
        const Quote quote = tick(moutai, intraday ? "2024-05-08 09:33:00" : "2018-01-04 10:00:00", 42);
        f.store.apply(quote);
        // The same quote again yields the same chart, so the counts below allow one signal for
        // both calls.
        f.store.apply(quote);
        QCOMPARE(f.counts(), Counts({{intraday ? "intradayChanged" : "candlesChanged", 1}}));
        if (intraday)
            QCOMPARE(f.store.intraday()->points.last().price, 42.0);
        else
            QCOMPARE(f.store.candles().last().close, 42.0);
    }

    // A quote on a long history redraws only its newest bars: what is shown must still be
    // the whole display, also after a new download of the same length.
    void applyOnALongHistoryShowsTheWholeDisplay()
    {
        StoreFixture f;
        // Longer than the tip by 400 bars, so a quote redraws only part of the chart and the rest
        // has to come from what was built before.
        const ContractHistoryData first = dailyBars(LiveChartCandles::tipSize + 400);
        // Same length and dates as the first history but closes 40 higher. Old bars reused because
        // the length matches would show at once.
        const ContractHistoryData second = dailyBars(LiveChartCandles::tipSize + 400, 50);
        // Stamped on the day of the last bar, so the quotes update that bar and add none.
        const Quote q1 = tick(moutai, first.current.last().time + " 10:00:00", 77);
        const Quote q2 = tick(moutai, first.current.last().time + " 10:00:05", 78);
        // Carried through the displayed() calls below in the order in which the store sees the
        // quotes, so that the expected chart rests on the same live state.
        LiveCandleState live;

        QVERIFY(f.loadHistory(first, q1));
        // Called only for its effect on `live`; it stands for the display the store builds during
        // the load.
        first.displayed(q1, moutai, Period::day, live);
        f.store.apply(q1);
        QCOMPARE(f.store.candles(), first.displayed(q1, moutai, Period::day, live));

        QVERIFY(f.loadHistory(second, q1));
        // Again only to bring `live` up to date, this time for the second download, before the
        // newer quote is applied.
        second.displayed(q1, moutai, Period::day, live);
        f.store.apply(q2);
        QCOMPARE(f.store.candles(), second.displayed(q2, moutai, Period::day, live));
    }

    void priceLimitsFollowTheHeldAdjustment_data()
    {
        QTest::addColumn<bool>("adjusted");
        QTest::addColumn<bool>("withQuote");
        QTest::addColumn<bool>("withLimits");
        QTest::addColumn<std::optional<PriceLimits>>("expected");
        const PriceLimits raw{22, 18};
        // The adjustment's factor of 2 halves both limits: 22 becomes 11 and 18 becomes 9. With no
        // quote or no adjustment the raw limits come back unchanged.
        QTest::newRow("adjusted") << true << true << true << std::optional<PriceLimits>(PriceLimits{11, 9});
        QTest::newRow("no quote") << true << false << true << std::optional<PriceLimits>(raw);
        QTest::newRow("no limits") << true << true << false << std::optional<PriceLimits>();
        QTest::newRow("no adjustment") << false << true << true << std::optional<PriceLimits>(raw);
    }

    void priceLimitsFollowTheHeldAdjustment()
    {
        QFETCH(bool, adjusted);
        QFETCH(bool, withQuote);
        QFETCH(bool, withLimits);
        QFETCH(std::optional<PriceLimits>, expected);
        StoreFixture f;
        ContractHistoryData history = dailyBars(3);
        // Dated before the quote of 2018-01-04 and within the three loaded days.
        if (adjusted)
            history.adjustment = StockAdjustment{{{"2018-01-02", 2, 0}}};
        QVERIFY(f.loadHistory(history));
        const auto quote = withQuote ? std::optional<Quote>(tick(moutai, "2018-01-04 10:00:00", 20)) : std::nullopt;
        const auto limits = withLimits ? std::optional<PriceLimits>(PriceLimits{22, 18}) : std::nullopt;
        // The limits and the quote are passed in by the caller; only the adjustment comes from the
        // history the store holds.
        QCOMPARE(f.store.priceLimits(limits, quote), expected);
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The moc include has to follow
// the class, as Q_OBJECT is used in a source file.
QTEST_GUILESS_MAIN(TestComparisonChartStore)
#include "tst_comparisonchartstore.moc"
