/*
 * Runs ChartRequests against a fake quote service to check how chart loads are shared,
 * supplemented and cancelled. A test scripts answers by path, starts loads with capture(), which
 * lets several overlap, and collects each result with awaited() as a value or an error.
 * activeCount() shows how many loads are in flight, and the service's request log shows what
 * really went out. Running loads are shared state beyond a single test, so cleanup() invalidates
 * them before the service goes away.
 */
#include "Awaited.h"
#include "QuoteServiceFixture.h"
#include "sources/chartdata/ChartRequests.h"

#include <QTest>
#include <random>

namespace {

const QString dailyPath = QStringLiteral("/futures/api/jsonp.php/var%20_market/InnerFuturesNewService.getDailyKLine");
const QString minutePath = QStringLiteral("/futures/api/jsonp.php/var%20_market/InnerFuturesNewService.getFewMinLine");

// Every bar has the same prices and volume, so callers can only tell bars apart by time and
// number. An empty list gives a valid answer with no rows.
QByteArray bars(const QStringList &times)
{
    QStringList rows;
    for (const QString &time : times)
        rows.append(QStringLiteral("{\"d\":\"%1\",\"o\":\"10\",\"h\":\"12\",\"l\":\"9\",\"c\":\"11\",\"v\":\"100\"}").arg(time));
    return "var _market=([" + rows.join(u',').toUtf8() + "]);";
}

Quote quoteOf(const QString &symbol, const QString &stamp)
{
    Quote quote;
    quote.symbol = symbol;
    quote.name = symbol;
    quote.last = 11;
    quote.previous = 10;
    quote.stamp = stamp;
    return quote;
}

// A five-minute history whose newest bar ends before the 10:02 quote's bucket (10:05).
ContractHistoryData fiveMinuteHistory()
{
    ContractHistoryData data;
    data.current = {Candle{"2026-12-16 09:55:00", 10, 12, 9, 11, 100, std::nullopt},
                    Candle{"2026-12-16 10:00:00", 11, 12, 10, 11, 100, std::nullopt}};
    return data;
}

// Counts by path alone, so requests for different symbols on the same path add up.
int requestsTo(const FakeQuoteService &service, const QString &path)
{
    return int(std::count_if(service.requests().begin(), service.requests().end(),
                             [&](const auto &request) { return request.path == path; }));
}

} // namespace

class TestChartRequests : public QObject
{
    Q_OBJECT

    std::optional<QuoteServiceFixture> service;
    // A continuous contract: it names no delivery month, so no earlier contracts are stitched on
    // and a daily history costs exactly one request. The request counts below rely on this.
    const Instrument rebar{"nf_RB0", "螺纹钢主力"};
    const Instrument contract{"nf_RB2705", "螺纹钢2705"};

private slots:
    void init()
    {
        service.emplace({"klineHost", "mobileQuoteHost", "futuresDataHost", "financeHost", "realtimeHost"});
    }

    void cleanup()
    {
        // Loads still in flight are ended first, while the service they talk to exists.
        ChartRequests::invalidate();
        service.reset();
    }

    void theSameHistoryAskedTwiceAtOnceLoadsOnce()
    {
        // The 50 ms delay keeps the first load in flight while the second call arrives; without it
        // there might be nothing left to join.
        service->route(dailyPath, {200, bars({"2026-12-15", "2026-12-16"}), {}, 50});
        auto first = capture(ChartRequests::history(rebar, Period::day, StockAdjustmentMode::none, {}));
        auto second = capture(ChartRequests::history(rebar, Period::day, StockAdjustmentMode::none, {}));
        QCOMPARE(ChartRequests::activeCount(), 1);
        const auto a = awaited<ContractHistoryData>(first);
        const auto b = awaited<ContractHistoryData>(second);
        QVERIFY(a.value && b.value);
        QCOMPARE(*a.value, *b.value);
        QCOMPARE(a.value->current.size(), 2);
        QCOMPARE(requestsTo(*service, dailyPath), 1);
        QCOMPARE(ChartRequests::activeCount(), 0);

        // Nothing is kept: the next call loads again.
        QVERIFY(awaited(ChartRequests::history(rebar, Period::day, StockAdjustmentMode::none, {})).value);
        QCOMPARE(requestsTo(*service, dailyPath), 2);
    }

    void otherAdjustmentsAndQuoteDaysAreOtherLoads()
    {
        // The gate shares identical addresses, so separate loads show in the tables.
        service->setFallback([](const FakeQuoteService::Request &) { return FakeQuoteService::Response{404, "", {}, 50}; });
        const Instrument share{"sh600519", "贵州茅台"};
        auto forward = capture(ChartRequests::history(share, Period::day, StockAdjustmentMode::forward, {}));
        auto none = capture(ChartRequests::history(share, Period::day, StockAdjustmentMode::none, {}));
        auto again = capture(ChartRequests::history(share, Period::day, StockAdjustmentMode::none, {}));
        // Three calls make two loads: the adjustment mode is part of what identifies a load, so
        // forward and none stay apart, while the second none joins the first.
        QCOMPARE(ChartRequests::activeCount(), 2);
        auto dated = capture(ChartRequests::intraday(rebar, QString("2026-12-16"), {}));
        auto undated = capture(ChartRequests::intraday(rebar, std::nullopt, {}));
        // The quote day separates intraday loads in the same way, and having no day counts as a
        // different load from having one. That adds two to the two histories.
        QCOMPARE(ChartRequests::activeCount(), 4);
        // The 404 fallback fails each load, and a caller that joined a load receives its error
        // just like the one that started it.
        for (auto *task : {&forward, &none, &again})
            QVERIFY(awaited<ContractHistoryData>(*task).error);
        QVERIFY(awaited<IntradaySeries>(dated).error);
        QVERIFY(awaited<IntradaySeries>(undated).error);
        QCOMPARE(ChartRequests::activeCount(), 0);
    }

    // Each row breaks one condition for the supplement and meets the others, so a row that starts
    // sending requests points at the condition that was lost. An empty quoteSymbol stands for no
    // quote.
    void supplementLeavesOtherChartsAlone_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("quoteSymbol");
        QTest::addColumn<Period>("period");
        QTest::newRow("overseas future") << "hf_CL" << "hf_CL" << Period::five;
        QTest::newRow("quote of another symbol") << "nf_RB2705" << "nf_RB2709" << Period::five;
        QTest::newRow("no quote") << "nf_RB2705" << "" << Period::five;
        QTest::newRow("fifteen minutes") << "nf_RB2705" << "nf_RB2705" << Period::fifteen;
    }

    void supplementLeavesOtherChartsAlone()
    {
        QFETCH(QString, symbol);
        QFETCH(QString, quoteSymbol);
        QFETCH(Period, period);
        std::optional<Quote> quote;
        if (!quoteSymbol.isEmpty())
            quote = quoteOf(quoteSymbol, "2026-12-16 10:02:00");
        const auto data = fiveMinuteHistory();
        const auto outcome = awaited(ChartRequests::supplementIfNeeded(data, Instrument{symbol, symbol}, period, quote, {}));
        // The whole history is compared, so the call must hand its input back untouched and not
        // merely skip the minutes.
        QCOMPARE(*outcome.value, data);
        QVERIFY(service->requests().isEmpty());
    }

    void supplementBringsTheMinuteCandles()
    {
        service->route(minutePath, {200, bars({"2026-12-16 10:01:00", "2026-12-16 10:02:00"}), {}, 0});
        const auto data = fiveMinuteHistory();
        const auto outcome = awaited(ChartRequests::supplementIfNeeded(
            data, contract, Period::five, quoteOf(contract.symbol, "2026-12-16 10:02:00"), {}));
        // The minute bars go into their own field and the five-minute bars stay as they were;
        // combining the two is left to display.
        QCOMPARE(outcome.value->minuteCandles.size(), 2);
        QCOMPARE(outcome.value->current, data.current);
        // The request uses the bare contract code, without the nf_ prefix of the symbol.
        QCOMPARE(service->requests()[0].query, QString("symbol=RB2705&type=1"));
    }

    void aFailedMinuteLoadGivesTheHistoryWithoutMinutes()
    {
        service->route(minutePath, {500, "x", {}, 0});
        auto data = fiveMinuteHistory();
        // An old minute candle is planted here so that the empty list at the end proves a failed
        // load clears earlier minutes instead of passing them on.
        data.minuteCandles = {Candle{"2026-12-16 09:00:00", 1, 1, 1, 1, 1, std::nullopt}};
        const auto outcome = awaited(ChartRequests::supplementIfNeeded(
            data, contract, Period::five, quoteOf(contract.symbol, "2026-12-16 10:02:00"), {}));
        // The 500 is absorbed: the caller gets a history it can still draw, not an error.
        QVERIFY(outcome.value);
        QVERIFY(outcome.value->minuteCandles.isEmpty());
        QCOMPARE(outcome.value->current, data.current);
    }

    void aCancelledMinuteLoadEndsTheSupplement_data()
    {
        QTest::addColumn<bool>("byInvalidate");
        QTest::addColumn<bool>("cancelled");
        // Invalidation stops the minute load, not the caller: the history comes back without minutes.
        QTest::newRow("invalidate") << true << false;
        QTest::newRow("the caller cancels") << false << true;
    }

    void aCancelledMinuteLoadEndsTheSupplement()
    {
        QFETCH(bool, byInvalidate);
        QFETCH(bool, cancelled);
        // The answer never arrives, so only a cancellation can end this load.
        service->route(minutePath, {200, bars({"2026-12-16 10:01:00"}), {}, FakeQuoteService::neverMs});
        auto data = fiveMinuteHistory();
        data.minuteCandles = {Candle{"2026-12-16 09:00:00", 1, 1, 1, 1, 1, std::nullopt}};
        CancelSource caller;
        auto pending = capture(ChartRequests::supplementIfNeeded(
            data, contract, Period::five, quoteOf(contract.symbol, "2026-12-16 10:02:00"), caller.token()));
        // Lets the event loop run so that the minute request is under way before it is cancelled;
        // the count of 1 below confirms it.
        QTest::qWait(30);
        QCOMPARE(ChartRequests::activeCount(), 1);
        if (byInvalidate)
            ChartRequests::invalidate();
        else
            caller.cancel();
        const auto outcome = awaited<ContractHistoryData>(pending);
        // The same stopped request ends in two ways. If the caller cancelled, the outcome is a
        // cancellation; if only the shared load was invalidated, the caller still wants its chart
        // and gets a value.
        QCOMPARE(outcome.cancelled(), cancelled);
        if (!cancelled) {
            QVERIFY(outcome.value);
            QVERIFY(outcome.value->minuteCandles.isEmpty());
            QCOMPARE(outcome.value->current, data.current);
        }
        QCOMPARE(ChartRequests::activeCount(), 0);
    }

    void theIntradayLoadIsDatedByTheCallersQuoteDay()
    {
        // A share's minute line carries no day: the caller's quote day dates it, with no quote request.
        const QString sharePath = QStringLiteral("/cn/api/openapi.php/CN_MinlineService.getMinlineData");
        service->route(sharePath, {200,
                                   "({\"result\":{\"status\":{\"code\":0},\"data\":["
                                   "{\"m\":\"09:30:00\",\"p\":\"1510.5\",\"avg_p\":\"1510.5\",\"v\":\"300\"}]}});",
                                   {},
                                   0});
        const auto outcome = awaited(ChartRequests::intraday(Instrument{"sh600519", "贵州茅台"}, QString("2026-12-16"), {}));
        QVERIFY(outcome.value);
        QCOMPARE(outcome.value->day, QString("2026-12-16"));
        QCOMPARE(service->requests().size(), 1);
        QCOMPARE(service->requests()[0].path, sharePath);
    }

    void invalidateCancelsEveryWaiterAndTheNextCallLoadsAnew()
    {
        // With 300 ms answers, both loads are certain to be pending when invalidate() runs.
        service->route(dailyPath, {200, bars({"2026-12-16"}), {}, 300});
        service->route(minutePath, {200, bars({"2026-12-16 10:01:00"}), {}, 300});
        auto history = capture(ChartRequests::history(rebar, Period::day, StockAdjustmentMode::none, {}));
        auto minutes = capture(ChartRequests::minuteOHLC(contract, {}));
        QCOMPARE(ChartRequests::activeCount(), 2);
        ChartRequests::invalidate();
        // The count drops to zero at once, before either waiter has been resumed. The waiters then
        // end as cancelled, unlike the supplement above, which has a history to fall back on.
        QCOMPARE(ChartRequests::activeCount(), 0);
        QVERIFY(awaited<ContractHistoryData>(history).cancelled());
        using Candles = QList<Candle>;
        QVERIFY(awaited<Candles>(minutes).cancelled());

        // Replaces the slow route with an immediate answer; success here shows that invalidation
        // affects only the loads running at that moment.
        service->route(dailyPath, {200, bars({"2026-12-16"}), {}, 0});
        QVERIFY(awaited(ChartRequests::history(rebar, Period::day, StockAdjustmentMode::none, {})).value);
    }

    // Many overlapping loads and cancellations in a seeded random order end with no
    // flight left; the sanitizers catch anything touched after it is gone.
    void overlappingLoadsAndCancellationsLeaveNothingBehind()
    {
        std::mt19937 random(1216);
        // Answers take 0 to 39 ms, drawn from the same generator as the loop's choices, so loads
        // finish in a different order from the one they started in.
        service->setFallback([&random](const FakeQuoteService::Request &) {
            return FakeQuoteService::Response{200, bars({"2026-12-15", "2026-12-16"}), {}, int(random() % 40)};
        });
        const QList<Instrument> instruments{rebar, contract, Instrument{"nf_AU0", "沪金主力"}, Instrument{"hf_CL", "原油"}};
        const QList<Period> periods{Period::day, Period::week, Period::five, Period::hour};
        // Held by pointer so that growth of the vector does not move a source whose token a
        // running load still holds.
        std::vector<std::unique_ptr<CancelSource>> sources;
        std::vector<QCoro::Task<Outcome<ContractHistoryData>>> histories;
        std::vector<QCoro::Task<Outcome<QList<Candle>>>> minutes;
        for (int i = 0; i < 120; ++i) {
            sources.push_back(std::make_unique<CancelSource>());
            const Instrument instrument = instruments[int(random() % instruments.size())];
            const Period period = periods[int(random() % periods.size())];
            if (random() % 4 == 0)
                minutes.push_back(capture(ChartRequests::minuteOHLC(instrument, sources.back()->token())));
            else
                histories.push_back(capture(
                    ChartRequests::history(instrument, period, StockAdjustmentMode::none, sources.back()->token())));
            // The index covers every source so far, so the target may be the newest load, one long
            // finished or one already cancelled.
            if (random() % 3 == 0)
                sources[random() % sources.size()]->cancel();
            if (random() % 40 == 0)
                ChartRequests::invalidate();
            // A pause of at most 14 ms against answers of up to 39 ms lets some loads finish while
            // others stay pending; without pauses the whole loop would run before any answer came
            // in.
            if (random() % 10 == 0)
                QTest::qWait(int(random() % 15));
        }
        int ended = 0;
        for (auto &task : histories) {
            const auto outcome = awaited<ContractHistoryData>(task);
            // A cancelled load counts too, since cancellation is carried in error. Each pass of
            // the loop starts exactly one task, so 120 means that no waiter was left without a
            // result.
            ended += outcome.value || outcome.error;
        }
        for (auto &task : minutes) {
            using Candles = QList<Candle>;
            const auto outcome = awaited<Candles>(task);
            ended += outcome.value || outcome.error;
        }
        QCOMPARE(ended, 120);
        QCOMPARE(ChartRequests::activeCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestChartRequests)
#include "tst_chartrequests.moc"
