/*
 * Drives the market store's chart through loads that stay open until the test answers them, so
 * overlapping, failing and abandoned loads can be played out in a chosen order. A test selects an
 * instrument, starts loadChart, resumes or fails the recorded call in the fakes, awaits the load
 * and then looks at the candles or minutes, the error and the loading flag. What is shown belongs
 * to a chart key, and many cases turn on that key no longer matching the selection. Time moves
 * only when a test advances the fake clocks.
 */
#include "Awaited.h"
#include "CandleBuilders.h"
#include "FakeMarketServices.h"
#include "IntradayBuilders.h"
#include "MarketStoreFixture.h"
#include "QuoteBuilders.h"
#include "market/quotes/MarketError.h"
#include "sources/gate/OrvelRequestFailure.h"

#include <QtTest>

namespace {

// Flat bars on consecutive calendar days, one for each close: days({10, 11}, "2024-05-06") gives
// bars for 6 and 7 May. Tests recognise a load's answer by its closes or its number of bars.
ContractHistoryData days(std::initializer_list<double> closes, const QString &first = QStringLiteral("2024-05-01"))
{
    ContractHistoryData data;
    QDate day = QDate::fromString(first, Qt::ISODate);
    for (double close : closes) {
        data.current.append(bar(day.toString(Qt::ISODate), close, close, close, close, 1));
        day = day.addDays(1);
    }
    return data;
}

// Bars are stamped with their end, counted from 09:00. Three bars end at 09:05, 09:10 and 09:15
// and close at 3501, 3502 and 3503.
ContractHistoryData fiveMinutes(const QString &day, int bars)
{
    ContractHistoryData data;
    for (int i = 1; i <= bars; ++i) {
        const int minutes = 9 * 60 + 5 * i;
        const double price = 3500 + i;
        data.current.append(bar(day + QString::asprintf(" %02d:%02d:00", minutes / 60, minutes % 60), price, price + 1,
                                price - 1, price, 10));
    }
    return data;
}

// Open, high and low all equal the last price, so a day bar made from this quote alone is flat.
Quote dayQuote(const QString &symbol, const QString &stamp, double last)
{
    return quoteAt(symbol, stamp, last, last, last, last, 100);
}

// A store on the fakes, showing day bars. The fakes must be declared before the store's fixture:
// the services hold pointers to them, so they have to be built first and destroyed last.
struct ChartFixture
{
    ChartFixture()
    {
        f.store.setPeriod(Period::day);
    }

    FakeMarketServices fakes;
    MarketStoreFixture f{fakes.services()};
};

} // namespace

class TestMarketStoreChart : public QObject
{
    Q_OBJECT

private slots:
    // The key joins symbol, chart label, adjustment mode and connection generation. The mode
    // appears only for a stock's bars; minutes, futures, indices and funds leave it out, so
    // changing the mode does not make their charts stale.
    void identity_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<bool>("intraday");
        QTest::addColumn<qint64>("generation");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("followsAdjustment");
        QTest::newRow("stock day") << "sh600519" << false << qint64(3) << "sh600519日 Kforward3" << true;
        QTest::newRow("stock intraday") << "sh600519" << true << qint64(3) << "sh600519分时3" << false;
        QTest::newRow("future") << "nf_AU0" << false << qint64(0) << "nf_AU0日 K0" << false;
        QTest::newRow("index") << "sh000001" << false << qint64(0) << "sh000001日 K0" << false;
        QTest::newRow("fund") << "sh510300" << false << qint64(0) << "sh510300日 K0" << false;
    }

    void identity()
    {
        QFETCH(QString, symbol);
        QFETCH(bool, intraday);
        QFETCH(qint64, generation);
        QFETCH(QString, expected);
        QFETCH(bool, followsAdjustment);
        MarketStoreFixture f;
        f.store.setInstruments({{"sh600519", "贵州茅台"}, {"sh000001", "上证指数"}, {"sh510300", "沪深300ETF"},
                                {"nf_AU0", "沪金主力"}});
        f.store.setSelected(symbol);
        // Period and adjustment mode are not set here, so the expected keys also rely on a new
        // store starting with day bars and forward adjustment.
        f.store.setShowIntraday(intraday);
        f.store.setConnectionGeneration(generation);
        QCOMPARE(f.store.chartIdentity(), expected);
        f.store.setStockAdjustmentMode(StockAdjustmentMode::backward);
        // Only a chart whose key holds the mode may get a new key from the switch to backward.
        QCOMPARE(f.store.chartIdentity() != expected, followsAdjustment);
    }

    // A selected symbol that is not among the instruments ends the load without a request and
    // clears what the previous chart left behind.
    void unresolvableSelectionEmptiesTheChart()
    {
        ChartFixture c;
        c.f.store.setInstruments({{"sh600519", "贵州茅台"}});
        c.f.store.setSelected("sh600519");
        auto load = capture(c.f.store.loadChart());
        c.fakes.historyCalls.first().reply->resume(days({10, 11}));
        awaited(load);
        QCOMPARE(c.f.store.candles().size(), 2);
        // An old error and a loading flag are planted so that the checks below can see them being
        // cleared.
        c.f.store.setChartError(QStringLiteral("old"));
        c.f.store.setChartLoading(true);

        c.f.store.setSelected("sh999999");
        awaited(c.f.store.loadChart());
        QVERIFY(c.f.store.candles().isEmpty());
        QVERIFY(!c.f.store.intraday());
        QVERIFY(!c.f.historyData());
        QVERIFY(!c.f.store.chartError());
        QVERIFY(!c.f.store.chartLoading());
        QCOMPARE(c.fakes.historyCalls.size(), 1);
    }

    void onlyTheLaterOfOverlappingLoadsApplies_data()
    {
        QTest::addColumn<bool>("laterAnswersFirst");
        QTest::newRow("earlier answers first") << false;
        QTest::newRow("later answers first") << true;
    }

    // Both loads are for the same chart, so the key cannot tell them apart; the order in which
    // they were started decides. Whichever answer arrives first, the close of 20 from the second
    // load must be the one left.
    void onlyTheLaterOfOverlappingLoadsApplies()
    {
        QFETCH(bool, laterAnswersFirst);
        ChartFixture c;
        c.f.store.setInstruments({{"sh600519", "贵州茅台"}});
        c.f.store.setSelected("sh600519");
        auto first = capture(c.f.store.loadChart());
        auto second = capture(c.f.store.loadChart());
        // Both requests go out although the first is still unanswered: a running load does not
        // block another.
        QCOMPARE(c.fakes.historyCalls.size(), 2);
        const auto earlier = c.fakes.historyCalls[0].reply;
        const auto later = c.fakes.historyCalls[1].reply;
        if (laterAnswersFirst) {
            later->resume(days({20}));
            awaited(second);
            earlier->resume(days({10}));
            awaited(first);
        } else {
            earlier->resume(days({10}));
            awaited(first);
            later->resume(days({20}));
            awaited(second);
        }
        QCOMPARE(c.f.store.candles().size(), 1);
        QCOMPARE(c.f.store.candles().first().close, 20.0);
        QVERIFY(!c.f.store.chartLoading());
    }

    // The calls are numbered by start: 0 fills the chart, 1 is still open when the selection
    // changes, and 2 belongs to the new instrument.
    void switchingInstrumentDropsTheOldResult()
    {
        ChartFixture c;
        c.f.store.setInstruments({{"sh600519", "贵州茅台"}, {"sh600000", "浦发银行"}});
        c.f.store.setSelected("sh600519");
        auto first = capture(c.f.store.loadChart());
        c.fakes.historyCalls[0].reply->resume(days({10, 11}));
        awaited(first);

        auto stale = capture(c.f.store.loadChart());
        c.f.store.setSelected("sh600000");
        c.f.reset();
        auto fresh = capture(c.f.store.loadChart());
        // The old instrument's bars go as soon as the new load starts, not when it answers, so
        // they never stand under the new name.
        QVERIFY(c.f.store.candles().isEmpty());
        QVERIFY(c.f.store.chartLoading());
        QCOMPARE(c.f.chartKey(), c.f.store.chartIdentity());

        c.fakes.historyCalls[1].reply->resume(days({99, 99, 99}));
        awaited(stale);
        // The late answer must neither show its three bars nor end the loading state, which now
        // belongs to the newer load.
        QVERIFY(c.f.store.candles().isEmpty());
        QVERIFY(c.f.store.chartLoading());

        c.fakes.historyCalls[2].reply->resume(days({7}));
        awaited(fresh);
        QCOMPARE(c.f.store.candles().size(), 1);
        QVERIFY(!c.f.store.chartLoading());
    }

    void nothingLoadsWhileQuotesRecover()
    {
        ChartFixture c;
        c.f.store.setInstruments({{"sh600519", "贵州茅台"}});
        c.f.store.setSelected("sh600519");
        c.f.setRecovering(true);
        c.f.reset();
        // No reply is given to either call, so both must return by themselves, without a request
        // or a change signal.
        awaited(c.f.store.loadChart());
        awaited(c.f.refreshMinuteCandle());
        QVERIFY(c.fakes.historyCalls.isEmpty());
        QCOMPARE(c.f.signalCounts(), SignalCounts());
    }

    // A failed reload empties a day chart but leaves five-minute bars and intraday minutes on
    // screen. The error text is set in all three cases.
    void failureKeepsWhatIsWorthKeeping_data()
    {
        QTest::addColumn<bool>("intraday");
        QTest::addColumn<Period>("period");
        QTest::addColumn<bool>("keeps");
        QTest::newRow("day chart") << false << Period::day << false;
        QTest::newRow("five-minute chart") << false << Period::five << true;
        QTest::newRow("intraday") << true << Period::day << true;
    }

    void failureKeepsWhatIsWorthKeeping()
    {
        QFETCH(bool, intraday);
        QFETCH(Period, period);
        QFETCH(bool, keeps);
        ChartFixture c;
        c.f.store.setInstruments({{"sh600519", "贵州茅台"}});
        c.f.store.setSelected("sh600519");
        c.f.store.setShowIntraday(intraday);
        c.f.store.setPeriod(period);
        auto first = capture(c.f.store.loadChart());
        if (intraday)
            c.fakes.intradayCalls[0].reply->resume(IntradaySeries{"2024-05-08", {IntradayPoint{}}});
        else
            c.fakes.historyCalls[0].reply->resume(fiveMinutes("2024-05-08", 3));
        // The day case gets five-minute bars as well; here it matters only that something is shown
        // before the failure.
        awaited(first);
        const bool shown = intraday ? c.f.store.intraday().has_value() : !c.f.store.candles().isEmpty();
        QVERIFY(shown);

        auto failing = capture(c.f.store.loadChart());
        const auto error = std::make_exception_ptr(MarketError("x"));
        (intraday ? c.fakes.intradayCalls[1].reply->fail(error) : c.fakes.historyCalls[1].reply->fail(error));
        awaited(failing);
        QCOMPARE(c.f.store.chartError(), QStringLiteral("图表更新失败，自动重试：x"));
        QVERIFY(!c.f.store.chartLoading());
        const bool stillShown = intraday ? c.f.store.intraday().has_value() : !c.f.store.candles().isEmpty();
        QCOMPARE(stillShown, keeps);
    }

    // The wait is the longer of 2 s and what the service asks for: 0.5 s still gives 2 s, 10 s
    // gives 10 s. A negative retryAfter stands for an error that carries no such request.
    void failureWaitsBeforeTheNextLoad_data()
    {
        QTest::addColumn<double>("retryAfter");
        QTest::addColumn<double>("wait");
        QTest::newRow("plain error") << -1.0 << 2.0;
        QTest::newRow("service asks 0.5 s") << 0.5 << 2.0;
        QTest::newRow("service asks 10 s") << 10.0 << 10.0;
    }

    void failureWaitsBeforeTheNextLoad()
    {
        QFETCH(double, retryAfter);
        QFETCH(double, wait);
        ChartFixture c;
        c.f.store.setInstruments({{"sh600519", "贵州茅台"}, {"sh600000", "浦发银行"}});
        c.f.store.setSelected("sh600519");
        c.f.store.setPeriod(Period::five);
        auto first = capture(c.f.store.loadChart());
        c.fakes.historyCalls[0].reply->resume(fiveMinutes("2024-05-08", 3));
        awaited(first);

        auto failing = capture(c.f.store.loadChart());
        c.fakes.historyCalls[1].reply->fail(
            retryAfter < 0 ? std::make_exception_ptr(MarketError("x"))
                           : std::make_exception_ptr(OrvelRequestFailure("busy", retryAfter, OrvelConnectionIssue{})));
        awaited(failing);

        // During the wait a new period or selection neither loads nor clears anything.
        c.fakes.advance(wait - 0.001);
        // The clock is now one millisecond short of the end of the wait, the last moment at which
        // the load must still be refused.
        c.f.store.setPeriod(Period::fifteen);
        c.f.store.setSelected("sh600000");
        awaited(c.f.store.loadChart());
        QCOMPARE(c.fakes.historyCalls.size(), 2);
        QCOMPARE(c.f.store.candles().size(), 3);
        c.f.reset();
        // The key shown no longer matches the new selection, so a live update must leave the three
        // bars alone too.
        c.f.updateLiveChart();
        QCOMPARE(c.f.signalCounts(), SignalCounts());

        // The wait ends exactly on its last millisecond. This load is for another chart than the
        // bars shown, so they are cleared before the answer comes.
        c.fakes.advance(0.001);
        auto next = capture(c.f.store.loadChart());
        QCOMPARE(c.fakes.historyCalls.size(), 3);
        QVERIFY(c.f.store.candles().isEmpty());
        c.fakes.historyCalls[2].reply->resume(days({5}));
        awaited(next);
        // The error stays up through the wait; a load that succeeds takes it away.
        QVERIFY(!c.f.store.chartError());
    }

    // For bars, `asked` is the raw period followed by the raw adjustment mode, as the fake records
    // it. The weekly future shows that the mode is passed on even where the chart key leaves it
    // out.
    void theLoadAsksForThePeriodAdjustmentAndQuoteDay_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<Period>("period");
        QTest::addColumn<bool>("intraday");
        QTest::addColumn<StockAdjustmentMode>("mode");
        QTest::addColumn<QString>("quoteStamp");
        QTest::addColumn<QString>("asked");
        const auto history = [](Period period, StockAdjustmentMode mode) {
            return Periods::rawValue(period) + StockAdjustmentModes::rawValue(mode);
        };
        QTest::newRow("a day chart, adjusted forward")
            << "sh600519" << Period::day << false << StockAdjustmentMode::forward << "" << history(Period::day, StockAdjustmentMode::forward);
        QTest::newRow("a five-minute chart, not adjusted")
            << "gb_aapl" << Period::five << false << StockAdjustmentMode::none << "" << history(Period::five, StockAdjustmentMode::none);
        QTest::newRow("a weekly futures chart")
            << "nf_AU0" << Period::week << false << StockAdjustmentMode::forward << "" << history(Period::week, StockAdjustmentMode::forward);
        // The day asked for is the calendar day in the quote's stamp, even for a quote at 21:05.
        QTest::newRow("minutes of the quote's day")
            << "nf_AU0" << Period::day << true << StockAdjustmentMode::forward << "2024-05-07 21:05:00" << "2024-05-07";
        QTest::newRow("minutes without a quote") << "nf_AU0" << Period::day << true << StockAdjustmentMode::forward << "" << "";
    }

    void theLoadAsksForThePeriodAdjustmentAndQuoteDay()
    {
        QFETCH(QString, symbol);
        QFETCH(Period, period);
        QFETCH(bool, intraday);
        QFETCH(StockAdjustmentMode, mode);
        QFETCH(QString, quoteStamp);
        QFETCH(QString, asked);
        ChartFixture c;
        c.f.watch({symbol});
        c.f.store.setSelected(symbol);
        c.f.store.setPeriod(period);
        c.f.store.setShowIntraday(intraday);
        c.f.store.setStockAdjustmentMode(mode);
        if (!quoteStamp.isEmpty())
            c.f.store.setQuotes({{symbol, dayQuote(symbol, quoteStamp, 500)}});
        auto load = capture(c.f.store.loadChart());
        if (intraday) {
            QCOMPARE(c.fakes.intradayCalls.size(), 1);
            QCOMPARE(c.fakes.intradayCalls[0].instrument.symbol, symbol);
            QCOMPARE(c.fakes.intradayCalls[0].detail, asked);
            // An empty answer is enough, since only the request is checked; it lets the load
            // finish before the fixture goes away.
            c.fakes.intradayCalls[0].reply->resume(IntradaySeries());
        } else {
            QCOMPARE(c.fakes.historyCalls.size(), 1);
            QCOMPARE(c.fakes.historyCalls[0].instrument.symbol, symbol);
            QCOMPARE(c.fakes.historyCalls[0].detail, asked);
            c.fakes.historyCalls[0].reply->resume(ContractHistoryData());
        }
        awaited(load);
    }

    // A quote within the last loaded minute replaces that point's price, and a quote in a later
    // minute adds a point.
    void aNewQuoteMovesTheShownMinutes()
    {
        ChartFixture c;
        c.f.watch({"sh600519"});
        c.f.store.setSelected("sh600519");
        c.f.store.setShowIntraday(true);
        c.f.store.setQuotes({{"sh600519", dayQuote("sh600519", "2024-05-08 09:31:20", 10.2)}});
        auto load = capture(c.f.store.loadChart());
        c.fakes.intradayCalls[0].reply->resume(dayOf("2024-05-08", {minuteAt("09:30", 10), minuteAt("09:31", 10.1)}));
        awaited(load);
        QVERIFY(c.f.store.intraday());
        // The load itself already applies the quote: 09:31 arrived with 10.1 and shows the 10.2
        // quoted at 09:31:20.
        QCOMPARE(c.f.store.intraday()->points.last().price, 10.2);

        c.f.store.setQuotes({{"sh600519", dayQuote("sh600519", "2024-05-08 09:32:10", 10.3)}});
        // Resetting after setQuotes leaves out the signals of the quote change, so the count below
        // belongs to the live update alone.
        c.f.reset();
        c.f.updateLiveChart();
        QCOMPARE(c.f.signalCounts(), SignalCounts({{"intradayChanged", 1}}));
        QCOMPARE(c.f.store.intraday()->points.last().time, QString("09:32"));
        QCOMPARE(c.f.store.intraday()->points.last().price, 10.3);
    }

    void fiveMinuteLoadsMergeIntoTheBarsShown()
    {
        ChartFixture c;
        c.f.watch({"nf_RB0"});
        c.f.store.setSelected("nf_RB0");
        c.f.store.setPeriod(Period::five);
        auto first = capture(c.f.store.loadChart());
        c.fakes.historyCalls[0].reply->resume(fiveMinutes("2024-05-08", 5));
        awaited(first);
        const QStringList shown = times(c.f.historyData()->current);

        // A shorter download of the newest bars keeps the older ones shown.
        ContractHistoryData newest = fiveMinutes("2024-05-08", 6);
        // Leaves the bars ending 09:20, 09:25 and 09:30, of which the first two overlap those
        // shown.
        newest.current = newest.current.mid(3);
        auto second = capture(c.f.store.loadChart());
        c.fakes.historyCalls[1].reply->resume(newest);
        awaited(second);
        // Shown were 09:05 to 09:25, expected are 09:10 to 09:30. The new bar goes on the end and
        // the oldest drops off, so the list keeps its five bars.
        QCOMPARE(times(c.f.historyData()->current), shown.mid(1) + times(newest.current.mid(2)));

        // A day chart takes the download as it is.
        c.f.store.setPeriod(Period::day);
        auto daily = capture(c.f.store.loadChart());
        c.fakes.historyCalls[2].reply->resume(days({1, 2}));
        awaited(daily);
        QCOMPARE(c.f.historyData()->current.size(), 2);
    }

    void liveUpdatesPublishOnlyChanges()
    {
        ChartFixture c;
        c.f.store.setInstruments({{"sh600519", "贵州茅台"}});
        c.f.store.setSelected("sh600519");
        c.f.store.setStockAdjustmentMode(StockAdjustmentMode::none);
        // Puts the history in place without a load and sets the chart key to match. Without that
        // match the live update would ignore the quote.
        c.f.showHistory(days({10, 11}, "2024-05-06"));
        c.f.store.setQuotes({{"sh600519", dayQuote("sh600519", "2024-05-08 10:00:00", 12)}});
        c.f.reset();
        c.f.updateLiveChart();
        QCOMPARE(c.f.signalCounts(), SignalCounts({{"candlesChanged", 1}}));
        // The history ends on 7 May and the quote is from 8 May, so it adds a third bar instead of
        // changing the second.
        QCOMPARE(c.f.store.candles().size(), 3);
        QCOMPARE(c.f.store.candles().last().close, 12.0);

        c.f.reset();
        c.f.updateLiveChart();
        QCOMPARE(c.f.signalCounts(), SignalCounts());

        // Another identity: the data shown belongs to the old one and takes no quote.
        c.f.store.setQuotes({{"sh600519", dayQuote("sh600519", "2024-05-08 10:00:05", 13)}});
        // Changes the chart's identity without loading, so the key still names the day chart when
        // the next update runs.
        c.f.store.setPeriod(Period::week);
        c.f.reset();
        c.f.updateLiveChart();
        QCOMPARE(c.f.signalCounts(), SignalCounts());
        QCOMPARE(c.f.store.candles().last().close, 12.0);
    }

    // A repair is an extra history load for when the quote has run ahead of the newest bar. It
    // goes through the same service as a chart load and so shows up in historyCalls.
    void minuteRepairLoadsOnlyWhenDue()
    {
        ChartFixture c;
        c.f.store.setInstruments({{"nf_RB2410", "螺纹钢"}});
        c.f.store.setSelected("nf_RB2410");
        c.f.store.setPeriod(Period::five);
        c.fakes.setNow("2024-05-08 09:21:00");
        auto first = capture(c.f.store.loadChart());
        c.fakes.historyCalls[0].reply->resume(fiveMinutes("2024-05-08", 3)); // newest bar ends 09:15
        awaited(first);

        // The newest bar has the quote's time: nothing to repair.
        c.f.store.setQuotes({{"nf_RB2410", quoteAt("nf_RB2410", "2024-05-08 09:14:30", 3503)}});
        // 09:14:30 falls within the bar ending 09:15, which is already there.
        awaited(c.f.refreshMinuteCandle());
        QCOMPARE(c.fakes.historyCalls.size(), 1);

        // A quote past the newest bar asks for one repair, then not again within 5 s.
        c.f.store.setQuotes({{"nf_RB2410", quoteAt("nf_RB2410", "2024-05-08 09:16:00", 3504)}});
        auto repair = capture(c.f.refreshMinuteCandle());
        QCOMPARE(c.fakes.historyCalls.size(), 2);
        // The answer again ends at 09:15, so the quote of 09:16 is still ahead of the bars. Only
        // the time since the last repair, 4 s, holds back the next one.
        c.fakes.historyCalls[1].reply->resume(fiveMinutes("2024-05-08", 3));
        awaited(repair);
        c.fakes.advance(4);
        awaited(c.f.refreshMinuteCandle());
        QCOMPARE(c.fakes.historyCalls.size(), 2);
    }

    // Related symbols count as active when they belong to the selected instrument or to a
    // registered chart. In addRelated the related instrument comes first, then the one it belongs
    // to.
    void registeredChartsAndRelatedSymbols()
    {
        MarketStoreFixture f;
        f.store.setSelected("sh600519");
        const QUuid panel = QUuid::createUuid();
        f.store.registerActiveChart({"nf_AU0", "沪金主力"}, panel);
        QVERIFY(f.store.activeRelatedSymbols().isEmpty());

        f.store.addRelated({"hf_GC", "纽约金"}, {"nf_AU0", "沪金主力"});
        f.store.addRelated({"nf_AU0", "沪金主力"}, {"sh600519", "贵州茅台"});
        QCOMPARE(f.store.activeRelatedSymbols(), QSet<QString>({"hf_GC", "nf_AU0"}));
        // An id that was never registered changes nothing.
        f.store.unregisterActiveChart(QUuid::createUuid());
        QCOMPARE(f.store.activeRelatedSymbols().size(), 2);
        f.store.unregisterActiveChart(panel);
        // hf_GC belongs to nf_AU0, whose chart is gone. That nf_AU0 is itself related to the
        // selection does not keep hf_GC active, as relations are followed one step only.
        QCOMPARE(f.store.activeRelatedSymbols(), QSet<QString>({"nf_AU0"}));
    }

    // The fakes live outside the fixture here because they must outlast the store that is
    // destroyed during the load.
    void storeGoingAwayEndsALoadSilently()
    {
        FakeMarketServices fakes;
        auto f = std::make_unique<MarketStoreFixture>(fakes.services());
        f->store.setInstruments({{"sh600519", "贵州茅台"}});
        f->store.setSelected("sh600519");
        auto load = capture(f->store.loadChart());
        // This is the smart pointer's reset, which destroys the fixture and its store, not the
        // fixture's own reset() that clears the counts.
        f.reset();
        // The request is never answered, so the load can finish only because the store went away.
        // Were it to keep waiting, this would not complete.
        const auto outcome = awaited(load);
        QVERIFY(outcome.value.has_value()); // ended without touching the store
    }
};

// The test class with its Q_OBJECT sits in this source file, so the generated moc code has to be
// included after it.
QTEST_GUILESS_MAIN(TestMarketStoreChart)
#include "tst_marketstorechart.moc"
