/*
 * Checks how ContractHistory builds a chart's history and how ContractHistoryData keeps and
 * displays it. The stitching tests use ScriptedSource, which answers by contract code and logs
 * each request, so failures and cancellations can be placed at an exact step; other tests go
 * through the fake quote service to cover real paths, queries and parsing. Loading gathers raw
 * bars, older contracts, a note and share factors, and display later adds the live quote, the
 * adjustment and weekly merging. init() gives each test its own service, also where a test only
 * proves that nothing was requested.
 */
#include "Awaited.h"
#include "CandleBuilders.h"
#include "ErrorText.h"
#include "QuoteBuilders.h"
#include "QuoteServiceFixture.h"
#include "TestData.h"
#include "market/quotes/MarketError.h"
#include "platform/AsyncSleep.h"
#include "platform/JsonFields.h"
#include "sources/chartdata/ContractHistory.h"
#include "sources/chartdata/ContractHistoryData.h"
#include "sources/gate/OrvelRequestFailure.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimeZone>
#include <QTimer>

namespace {

const QString futuresDailyPath =
    QStringLiteral("/futures/api/jsonp.php/var%20_market/InnerFuturesNewService.getDailyKLine");
const QString longSharePath = QStringLiteral("/quotes_service/api/json_v2.php/CN_MarketData.getKLineData");
const QString factorPath = QStringLiteral("/realstock/company/sh600519/qfq.js");

// A bar closing at `close`, two either side of it, volume 100.
Candle closeBar(const QString &time, double close, std::optional<QString> source = std::nullopt)
{
    return bar(time, close, close + 2, close - 2, close, 100, std::move(source));
}

// An id joins time and contract, as in 2023-06-01|nf_RB2401, so comparing ids checks both the
// order of the bars and which contract each came from.
QStringList ids(const QList<Candle> &candles)
{
    QStringList result;
    for (const Candle &candle : candles)
        result.append(candle.id());
    return result;
}

// What the scripted source gives for one contract code.
struct Answer
{
    QList<Candle> candles;
    // When set, it is thrown in place of the candles.
    std::exception_ptr error;
    bool cancelsCaller = false; // the caller goes away the moment this contract is asked for
    int delayMs = 0;            // waits on the token, as a real request does
};

// A candle source answering from a script by contract code; it records every request.
struct ScriptedSource
{
    QHash<QString, Answer> answers;
    // One entry per request in order of arrival, made of code and period label, including requests
    // that then fail.
    QStringList asked;
    // Its token goes into load(), so a test or an Answer can play the caller who leaves.
    CancelSource caller;

    // "CODE:2023-01-03,2023-06-01" answers those days (closes 1, 2, …); "CODE:!market", "!json",
    // "!request" and "!cancelled" fail; "CODE:slow" answers nothing after 5 s; a leading
    // "cancel+" after the colon cancels the caller first.
    void script(const QStringList &lines)
    {
        for (const QString &line : lines) {
            const QString code = line.section(u':', 0, 0);
            // Takes everything after the first colon, so "RB2501:" gives empty text and thus an
            // answer with no candles and no error.
            QString what = line.section(u':', 1);
            Answer answer;
            if (what.startsWith(u"cancel+")) {
                answer.cancelsCaller = true;
                // Only the 7 characters of the prefix are cut off; the rest is read as usual, so
                // "cancel+!market" both cancels and fails.
                what = what.mid(7);
            }
            if (what == u"!market")
                answer.error = std::make_exception_ptr(MarketError("K 线数据暂不可用"));
            else if (what == u"!json")
                answer.error = std::make_exception_ptr(JsonDecodeError("bad json"));
            else if (what == u"!request")
                answer.error = std::make_exception_ptr(
                    OrvelRequestFailure("Orvel行情服务暂不可用（500），自动重试", 2, OrvelConnectionIssue::service));
            else if (what == u"!cancelled")
                answer.error = std::make_exception_ptr(Cancelled());
            else if (what == u"slow")
                answer.delayMs = 5000;
            else if (!what.isEmpty()) {
                const QStringList days = what.split(u',');
                for (qsizetype i = 0; i < days.size(); ++i)
                    answer.candles.append(closeBar(days[i], double(i + 1)));
            }
            answers.insert(code, answer);
        }
    }

    // The returned function keeps a pointer to this object, which must therefore stay in place
    // until the load has ended. load() ensures that by waiting for the result.
    ContractHistory::CandleSource source()
    {
        // The lambda is not a coroutine itself but calls a static one, whose arguments are kept in
        // the coroutine frame. Captures of a coroutine lambda would be gone once the lambda object
        // is destroyed, even with the task still suspended.
        return [this](Instrument instrument, Period period, CancelToken token) {
            return respond(this, std::move(instrument), period, std::move(token));
        };
    }

    static QCoro::Task<QList<Candle>> respond(ScriptedSource *self, Instrument instrument, Period period,
                                              CancelToken token)
    {
        const QString code = instrument.code();
        // Logged before anything can cancel, wait or throw, so the log counts attempts and not
        // successes.
        self->asked.append(code + u' ' + Periods::rawValue(period));
        // A copy, so the answer stays valid across the wait. A code that was not scripted gives an
        // empty answer without error.
        const Answer answer = self->answers.value(code);
        // Cancelling does not stop this function: the scripted candles or error still follow. That
        // lets a test check that load() notices the cancellation itself, whatever the source
        // returns.
        if (answer.cancelsCaller)
            self->caller.cancel();
        // The wait takes the token, so a cancelled caller ends it early.
        if (answer.delayMs > 0)
            co_await sleepFor(std::chrono::milliseconds(answer.delayMs), token);
        if (answer.error)
            std::rethrow_exception(answer.error);
        co_return answer.candles;
    }

    Outcome<ContractHistoryData> load(const QString &symbol, Period period,
                                      StockAdjustmentMode mode = StockAdjustmentMode::forward,
                                      const QString &asOfDay = QStringLiteral("2024-03-01"))
    {
        return awaited(ContractHistory::load(Instrument{symbol, "合约"}, period, mode, source(), asOfDay,
                                             caller.token()));
    }
};

ContractHistoryData history(QList<Candle> current, const QString &note)
{
    return ContractHistoryData{std::move(current), {}, note, std::nullopt, {}};
}

// Consecutive five-minute bar ends from 2024-05-07 9:05 on.
QString fiveMinuteTime(int index)
{
    // UTC has no clock changes, so steps of 300 s always land on the expected wall time. Index 0
    // gives 09:05:00 and index 2 gives 09:15:00.
    const QDateTime start(QDate(2024, 5, 7), QTime(9, 0), QTimeZone::utc());
    return start.addSecs(300 * (index + 1)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// The range is half-open: from 1 to 2 gives the single bar of 09:10. Equal volumes within one call
// let a test see which list a bar came from.
QList<Candle> fiveMinuteBars(int from, int to, double volume)
{
    QList<Candle> result;
    for (int i = from; i < to; ++i)
        result.append(bar(fiveMinuteTime(i), 10, 12, 9, 11, volume));
    return result;
}

} // namespace

class TestContractHistory : public QObject
{
    Q_OBJECT

    std::optional<QuoteServiceFixture> service;

private slots:
    void init() { service.emplace({"klineHost", "mobileQuoteHost", "futuresDataHost", "financeHost"}); }
    void cleanup() { service.reset(); }

    // ---- contracts and candles -------------------------------------------------------

    void previousContract_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<int>("years");
        QTest::addColumn<QString>("asOfDay");
        QTest::addColumn<QString>("expected"); // empty: none
        QTest::newRow("one year back") << "nf_RB2501" << 1 << "2024-03-01" << "RB2401";
        QTest::newRow("two years back") << "nf_RB2501" << 2 << "2024-03-01" << "RB2301";
        QTest::newRow("back to 2000") << "nf_RB2001" << 20 << "2024-03-01" << "RB0001";
        // A three-digit code holds only the last digit of its year. As of 2026, SR501 is January
        // 2025, and one year back gives 2024, written as SR401.
        QTest::newRow("three digits, dated by the as-of decade") << "nf_SR501" << 1 << "2026-03-01" << "SR401";
        // SR101 is January 2021; two years back is 2019, whose last digit is 9. The result keeps
        // the three-digit form.
        QTest::newRow("three digits across a decade") << "nf_SR101" << 2 << "2026-03-01" << "SR901";
        // 2000 is the earliest year allowed: RB2001 less 20 years still gives RB0001, while one
        // year before RB0001 would be 1999 and gives none.
        QTest::newRow("before 2000") << "nf_RB0001" << 1 << "2024-03-01" << "";
        QTest::newRow("no years") << "nf_RB2501" << 0 << "2024-03-01" << "";
        QTest::newRow("negative years") << "nf_RB2501" << -1 << "2024-03-01" << "";
        QTest::newRow("continuous contract") << "nf_RB0" << 1 << "2024-03-01" << "";
        QTest::newRow("lower-case code") << "nf_rb2501" << 1 << "2024-03-01" << "";
        QTest::newRow("overseas future") << "hf_CL2501" << 1 << "2024-03-01" << "";
        QTest::newRow("stock") << "sh600519" << 1 << "2024-03-01" << "";
        // Without a readable day there is no decade to place the single year digit in, so no
        // contract is formed.
        QTest::newRow("unreadable as-of day") << "nf_SR501" << 1 << "x" << "";
    }

    void previousContract()
    {
        QFETCH(QString, symbol);
        QFETCH(int, years);
        QFETCH(QString, asOfDay);
        QFETCH(QString, expected);
        const auto earlier = ContractHistory::previous(Instrument{symbol, "合约"}, years, asOfDay);
        if (expected.isEmpty()) {
            QCOMPARE(earlier, std::optional<Instrument>());
            return;
        }
        // Symbol and name are both built from the new code; the name of the contract asked about
        // is not carried over.
        QCOMPARE(earlier, std::optional(Instrument{"nf_" + expected, expected}));
    }

    // Held bars start on 2024-01-02, so the earlier list loses its bars of 2024-01-02 and
    // 2024-01-05. Of the two bars for 2023-06-01 the later one in the list, closing at 4, wins.
    // The rest is sorted by time and tagged with the contract.
    void prependKeepsTheDistinctEarlierBarsInOrder()
    {
        const QList<Candle> held{closeBar("2024-01-02", 50), closeBar("2024-01-03", 51)};
        const QList<Candle> earlier{closeBar("2023-06-01", 3), closeBar("2024-01-02", 9), closeBar("2023-01-03", 1),
                                    closeBar("2023-06-01", 4), closeBar("2024-01-05", 9)};
        const QString symbol = QStringLiteral("nf_RB2401");
        const QList<Candle> expected{closeBar("2023-01-03", 1, symbol), closeBar("2023-06-01", 4, symbol)};
        QCOMPARE(ContractHistory::prepend(earlier, symbol, held), expected);
        // With nothing held there is no first bar to be earlier than, so nothing is taken.
        QCOMPARE(ContractHistory::prepend(earlier, symbol, {}), QList<Candle>());
    }

    // ---- stitching -------------------------------------------------------------------

    void stitchesEarlierContracts_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<Period>("period");
        QTest::addColumn<QString>("asOfDay");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QStringList>("older"); // ids: time|contract
        QTest::addColumn<QStringList>("asked");

        // The current contract starts on 2024-01-02, which is the first limit an earlier
        // contract's bars must come before.
        const QString current = QStringLiteral("RB2501:2024-01-02,2024-01-03");
        // The limit moves back with each contract. RB2401 keeps its two 2023 bars, so RB2301 must
        // be before 2023-01-03 and keeps two bars of 2022, out of order in the answer but sorted
        // in the result. RB2201 has nothing before 2022-01-04, which ends the stitching. Only the
        // current contract is asked for by week; the earlier ones are asked for by day.
        QTest::newRow("two stitched, the third has nothing earlier")
            << "nf_RB2501" << Period::week << "2024-03-01"
            << QStringList{current, "RB2401:2023-01-03,2023-06-01,2024-01-02,2024-01-05",
                           "RB2301:2022-06-01,2022-01-04,2023-01-03", "RB2201:2022-01-04,2022-03-01"}
            << "已拼接 RB2401 / RB2301 · 原始价格 · RB2201 无更早数据"
            << QStringList{"2022-01-04|nf_RB2301", "2022-06-01|nf_RB2301", "2023-01-03|nf_RB2401",
                           "2023-06-01|nf_RB2401"}
            << QStringList{"RB2501 周 K", "RB2401 日 K", "RB2301 日 K", "RB2201 日 K"};
        // A parse failure in an earlier contract ends the stitching but not the load: bars already
        // joined are kept and the note names the contract that failed.
        QTest::newRow("one stitched, the next does not parse")
            << "nf_RB2501" << Period::day << "2024-03-01" << QStringList{current, "RB2401:2023-06-01", "RB2301:!market"}
            << "已拼接 RB2401 · 原始价格 · RB2301 历史暂不可用" << QStringList{"2023-06-01|nf_RB2401"}
            << QStringList{"RB2501 日 K", "RB2401 日 K", "RB2301 日 K"};
        // A JSON error is treated like a market error here, and with nothing joined the note says
        // so.
        QTest::newRow("the first earlier contract is no JSON")
            << "nf_RB2501" << Period::day << "2024-03-01" << QStringList{current, "RB2401:!json"}
            << "尚无可拼接历史 · RB2401 历史暂不可用" << QStringList()
            << QStringList{"RB2501 日 K", "RB2401 日 K"};
        QTest::newRow("the first earlier contract has nothing earlier")
            << "nf_RB2501" << Period::day << "2024-03-01" << QStringList{current, "RB2401:2024-01-02,2024-02-01"}
            << "尚无可拼接历史 · RB2401 无更早数据" << QStringList() << QStringList{"RB2501 日 K", "RB2401 日 K"};
        // The contract before RB0001 would fall in 1999, so nothing more is requested and the note
        // gives no contract as the reason.
        QTest::newRow("no earlier contract can be formed")
            << "nf_RB0001" << Period::day << "2024-03-01" << QStringList{"RB0001:2000-01-04"} << "尚无可拼接历史"
            << QStringList() << QStringList{"RB0001 日 K"};
        QTest::newRow("stitching ends before 2000")
            << "nf_RB0201" << Period::day << "2024-03-01"
            << QStringList{"RB0201:2002-01-04", "RB0101:2001-01-04", "RB0001:2000-01-04"}
            << "已拼接 RB0101 / RB0001 · 原始价格" << QStringList{"2000-01-04|nf_RB0001", "2001-01-04|nf_RB0101"}
            << QStringList{"RB0201 日 K", "RB0101 日 K", "RB0001 日 K"};
        // RB2401 is still asked for, but without current bars there is no limit to compare with,
        // so its bar is not used and it counts as having nothing earlier.
        QTest::newRow("the current contract has no candles")
            << "nf_RB2501" << Period::day << "2024-03-01" << QStringList{"RB2501:", "RB2401:2023-06-01"}
            << "尚无可拼接历史 · RB2401 无更早数据" << QStringList() << QStringList{"RB2501 日 K", "RB2401 日 K"};
        // The as-of day reaches the naming of earlier contracts, so SR501 leads to SR401 and
        // SR301. SR301 starts on the same day as SR401; an equal day is not earlier, so stitching
        // stops.
        QTest::newRow("three-digit code on the injected day")
            << "nf_SR501" << Period::day << "2026-03-02"
            << QStringList{"SR501:2024-09-02", "SR401:2023-09-01", "SR301:2023-09-01"}
            << "已拼接 SR401 · 原始价格 · SR301 无更早数据" << QStringList{"2023-09-01|nf_SR401"}
            << QStringList{"SR501 日 K", "SR401 日 K", "SR301 日 K"};
    }

    void stitchesEarlierContracts()
    {
        QFETCH(QString, symbol);
        QFETCH(Period, period);
        QFETCH(QString, asOfDay);
        QFETCH(QStringList, answers);
        QFETCH(QString, note);
        QFETCH(QStringList, older);
        QFETCH(QStringList, asked);
        ScriptedSource source;
        source.script(answers);
        const auto outcome = source.load(symbol, period, StockAdjustmentMode::forward, asOfDay);
        QVERIFY(outcome.value);
        const ContractHistoryData &result = *outcome.value;
        QCOMPARE(result.note, std::optional(note));
        QCOMPARE(ids(result.older), older);
        QCOMPARE(source.asked, asked);
        const Instrument instrument{symbol, "合约"};
        // For a dated contract the current bars carry their contract as well, which keeps them
        // distinguishable from the older ones joined before them.
        QCOMPARE(result.current, ContractHistory::tagged(source.answers.value(instrument.code()).candles, symbol));
        QCOMPARE(result.adjustment, std::optional<StockAdjustment>());
        QVERIFY(result.minuteCandles.isEmpty());
        QVERIFY(service->requests().isEmpty());
    }

    void stitchingAbortsOnCancellationAndGateFailures_data()
    {
        QTest::addColumn<QStringList>("answers");
        // Delays the cancellation until a request is waiting; the other cancelling rows do it from
        // within the script.
        QTest::addColumn<int>("cancelAfterMs"); // -1: the test does not cancel
        QTest::addColumn<QString>("failure");
        QTest::addColumn<int>("asked");
        const QString current = QStringLiteral("RB2501:2024-01-02");
        QTest::newRow("the current contract's gate failure") << QStringList{"RB2501:!request"} << -1 << "request failure"
                                                             << 1;
        QTest::newRow("the current contract's parse failure")
            << QStringList{"RB2501:!market"} << -1 << "K 线数据暂不可用" << 1;
        // Unlike a parse failure, a failed request in an earlier contract fails the whole load,
        // and what RB2401 had already given is discarded.
        QTest::newRow("an earlier contract's gate failure")
            << QStringList{current, "RB2401:2023-06-01", "RB2301:!request"} << -1 << "request failure" << 3;
        QTest::newRow("an earlier contract's source cancelled")
            << QStringList{current, "RB2401:!cancelled"} << -1 << "cancelled" << 2;
        // The scripted answer takes 5 s and the cancellation comes after 50 ms, so the load has to
        // end in the middle of that wait.
        QTest::newRow("the caller cancels during an earlier request")
            << QStringList{current, "RB2401:slow"} << 50 << "cancelled" << 2;
        // On its own the market error would end the stitching with a note. Since the caller has
        // already gone, cancellation takes precedence over it.
        QTest::newRow("the caller cancels as an earlier request fails otherwise")
            << QStringList{current, "RB2401:cancel+!market"} << -1 << "cancelled" << 2;
        // RB2401 answers with usable bars, yet RB2301 is not asked for: cancellation is noticed
        // between requests too, which is why the count stays at 2.
        QTest::newRow("the caller cancels before the next earlier request")
            << QStringList{current, "RB2401:cancel+2023-06-01", "RB2301:2022-06-01"} << -1 << "cancelled" << 2;
        QTest::newRow("the caller cancels while the current contract loads")
            << QStringList{"RB2501:cancel+2024-01-02", "RB2401:2023-06-01"} << -1 << "cancelled" << 1;
    }

    void stitchingAbortsOnCancellationAndGateFailures()
    {
        QFETCH(QStringList, answers);
        QFETCH(int, cancelAfterMs);
        QFETCH(QString, failure);
        QFETCH(int, asked);
        ScriptedSource source;
        source.script(answers);
        // The timer fires while load() below runs the event loop; source outlives it because
        // load() returns only when the result is in.
        if (cancelAfterMs >= 0)
            QTimer::singleShot(cancelAfterMs, [&] { source.caller.cancel(); });
        QElapsedTimer clock;
        clock.start();
        const auto outcome = source.load("nf_RB2501", Period::day);
        QVERIFY(!outcome.value);
        QCOMPARE(failureText(outcome.error), failure);
        QCOMPARE(source.asked.size(), asked);
        // Below the 5 s of a slow answer, so a load that waited it out instead of stopping would
        // fail here.
        QVERIFY(clock.elapsed() < 4000);
    }

    // Rows fall outside stitching by kind of instrument or by period. The index and ETF rows ask
    // for an adjustment and must still get none, so the mode alone does not decide whether factors
    // are fetched.
    void noStitchingOutsideDatedContractsOnDaysAndWeeks_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<Period>("period");
        QTest::addColumn<StockAdjustmentMode>("mode");
        QTest::newRow("continuous contract") << "nf_RB0" << Period::day << StockAdjustmentMode::forward;
        QTest::newRow("overseas future") << "hf_CL" << Period::week << StockAdjustmentMode::forward;
        QTest::newRow("stock without adjustment") << "sh600519" << Period::day << StockAdjustmentMode::none;
        QTest::newRow("index: never adjusted") << "sh000001" << Period::day << StockAdjustmentMode::forward;
        QTest::newRow("ETF: never adjusted") << "sh510300" << Period::week << StockAdjustmentMode::backward;
        QTest::newRow("dated contract, five minutes") << "nf_RB2501" << Period::five << StockAdjustmentMode::forward;
        QTest::newRow("dated contract, fifteen minutes")
            << "nf_RB2501" << Period::fifteen << StockAdjustmentMode::forward;
        QTest::newRow("dated contract, hour") << "nf_RB2501" << Period::hour << StockAdjustmentMode::forward;
    }

    void noStitchingOutsideDatedContractsOnDaysAndWeeks()
    {
        QFETCH(QString, symbol);
        QFETCH(Period, period);
        QFETCH(StockAdjustmentMode, mode);
        ScriptedSource source;
        const QString code = Instrument{symbol, ""}.code();
        source.script({code + ":2024-01-02,2024-01-03"});
        const auto outcome = source.load(symbol, period, mode);
        QVERIFY(outcome.value);
        // Expected bars have no contract tag and there is no note: outside stitching, the source's
        // candles pass through unchanged.
        const ContractHistoryData expected{source.answers.value(code).candles, {}, std::nullopt, std::nullopt, {}};
        QCOMPARE(*outcome.value, expected);
        QCOMPARE(source.asked, QStringList{code + u' ' + Periods::rawValue(period)});
        QVERIFY(service->requests().isEmpty()); // no factor file either
    }

    // ---- against the quote service ---------------------------------------------------

    void stitchesThroughTheQuoteService_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body"); // of RB2301
        QTest::addColumn<QString>("note");    // "request failure": the load fails
        QTest::newRow("an unreadable answer ends the stitching")
            << 200 << QByteArray("var _market=null;") << "已拼接 RB2401 · 原始价格 · RB2301 历史暂不可用";
        // No rows reads as history unavailable, the same as an unreadable answer, and not as a
        // contract with nothing earlier.
        QTest::newRow("an answer without rows ends the stitching")
            << 200 << QByteArray("var _market=([]);") << "已拼接 RB2401 · 原始价格 · RB2301 历史暂不可用";
        // The only bar falls on 2023-12-29, the day RB2401 already starts with, so it parses well
        // but adds nothing.
        QTest::newRow("nothing earlier")
            << 200 << QByteArray("var _market=([{\"d\":\"2023-12-29\",\"o\":1,\"h\":2,\"l\":1,\"c\":2,\"v\":5}]);")
            << "已拼接 RB2401 · 原始价格 · RB2301 无更早数据";
        QTest::newRow("a refused request fails the load") << 500 << QByteArray("busy") << "request failure";
    }

    void stitchesThroughTheQuoteService()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, note);
        // Two bars around the limit: the RB2501 fixture starts on 2024-01-02, so only 2023-12-29
        // may be joined and the second bar must be dropped.
        const QByteArray rb2401("var _market=([{\"d\":\"2023-12-29\",\"o\":\"3900\",\"h\":\"3950\",\"l\":\"3880\","
                                "\"c\":\"3920\",\"v\":\"100\"},{\"d\":\"2024-01-02\",\"o\":\"3900\",\"h\":\"3950\","
                                "\"l\":\"3880\",\"c\":\"3920\",\"v\":\"100\"}]);");
        const QByteArray rb2501 = fixture("kline/futures-daily.txt");
        service->setFallback([&](const FakeQuoteService::Request &request) {
            // The trailing & ends the code, so a longer code with the same beginning would not
            // match.
            if (request.query.startsWith(u"symbol=RB2501&"))
                return FakeQuoteService::Response{200, rb2501, {}, 0};
            if (request.query.startsWith(u"symbol=RB2401&"))
                return FakeQuoteService::Response{200, rb2401, {}, 0};
            // Whatever is neither RB2501 nor RB2401 gets the answer under test, which here is the
            // request for RB2301.
            return FakeQuoteService::Response{status, body, {}, 0};
        });
        const auto outcome = awaited(ContractHistory::load(Instrument{"nf_RB2501", "螺纹钢2501"}, Period::week,
                                                           StockAdjustmentMode::forward, {}));

        QStringList queries;
        for (const auto &request : service->requests()) {
            QCOMPARE(request.path, futuresDailyPath);
            queries.append(request.query);
        }
        // The chart asks for weeks, yet each request has the same type=240 as daily bars, because
        // weeks are put together only at display. Every row reaches all three requests, so this
        // check comes before the failing row returns.
        QCOMPARE(queries, QStringList({"symbol=RB2501&type=240", "symbol=RB2401&type=240", "symbol=RB2301&type=240"}));
        if (note == u"request failure") {
            QCOMPARE(failureText(outcome.error), note);
            return;
        }
        QVERIFY(outcome.value);
        QCOMPARE(outcome.value->note, std::optional(note));
        QCOMPARE(outcome.value->older,
                 QList<Candle>{bar("2023-12-29", 3900, 3950, 3880, 3920, 100, QStringLiteral("nf_RB2401"))});
        // Six daily bars, not yet merged into weeks.
        QCOMPARE(outcome.value->current.size(), 6);
        QCOMPARE(outcome.value->current.first(),
                 bar("2024-01-02", 3950, 3990, 3920, 3970, 1203456, QStringLiteral("nf_RB2501")));
    }

    void stockAdjustmentThroughTheQuoteService_data()
    {
        QTest::addColumn<StockAdjustmentMode>("mode");
        QTest::addColumn<int>("factorStatus");
        QTest::addColumn<QString>("expected"); // "factors", "none" or a failure
        QTest::addColumn<int>("factorRequests");
        QTest::newRow("forward: factors attached") << StockAdjustmentMode::forward << 200 << "factors" << 1;
        QTest::newRow("none: no factor file asked") << StockAdjustmentMode::none << 200 << "none" << 0;
        // A refused factor file fails the load. Raw prices are not passed off as adjusted ones.
        QTest::newRow("factor file refused") << StockAdjustmentMode::forward << 404 << "request failure" << 1;
    }

    void stockAdjustmentThroughTheQuoteService()
    {
        QFETCH(StockAdjustmentMode, mode);
        QFETCH(int, factorStatus);
        QFETCH(QString, expected);
        QFETCH(int, factorRequests);
        service->route(longSharePath, {200, fixture("kline/ashare-long.json"), {}, 0});
        // The factor file is routed in every row, so a count of 0 in the unadjusted row means it
        // was not asked for, not that it was unavailable.
        service->route(factorPath, {factorStatus,
                                    "var qfq_data={\"data\":[{\"d\":\"2024-01-03\",\"f\":2}],\"total\":1};", {}, 0});
        const auto outcome = awaited(ContractHistory::load(Instrument{"sh600519", "贵州茅台"}, Period::day, mode, {}));

        int asked = 0;
        for (const auto &request : service->requests())
            asked += request.path == factorPath ? 1 : 0;
        QCOMPARE(asked, factorRequests);
        if (expected != u"factors" && expected != u"none") {
            QCOMPARE(failureText(outcome.error), expected);
            return;
        }
        QVERIFY(outcome.value);
        const ContractHistoryData &result = *outcome.value;
        // The raw source list: the adjustment waits for display.
        QCOMPARE(result.current.size(), 3);
        QCOMPARE(result.current.first(), bar("2024-01-02", 10.02, 10.15, 9.9, 10.1, 52345600));
        QVERIFY(result.older.isEmpty());
        QCOMPARE(result.note, std::optional<QString>());
        // The factor travels beside the raw bars. The file's d and f become the day and the factor
        // 2; the third value, which the file does not give, is 0.
        if (expected == u"none")
            QCOMPARE(result.adjustment, std::optional<StockAdjustment>());
        else
            QCOMPARE(result.adjustment, std::optional(StockAdjustment{{{"2024-01-03", 2, 0}}}));
    }

    // ---- five-minute retention -------------------------------------------------------

    void retainsFiveMinuteHistory_data()
    {
        QTest::addColumn<bool>("holding");
        QTest::addColumn<QList<Candle>>("held");
        QTest::addColumn<QList<Candle>>("fresh");
        QTest::addColumn<QList<Candle>>("expected");
        QTest::addColumn<QString>("from"); // whose other fields the result carries

        // Bars ending 09:05, 09:10 and 09:15, volume 100 each. Most rows below hold these.
        const QList<Candle> three = fiveMinuteBars(0, 3, 100);
        const QString last = fiveMinuteTime(2);
        // A download reaching back only to 09:10, with volume 50 there so that the bar can be told
        // from the held one.
        const auto withLast = [&](const Candle &bar) {
            QList<Candle> result = fiveMinuteBars(1, 2, 50);
            result.append(bar);
            return result;
        };
        // The expected union: 09:05 from the held list, 09:10 from the download and the given bar
        // at 09:15. The 09:10 bar is replaced although its volume is lower, because only the
        // newest held bar is protected against a poorer download.
        const auto heldWith = [&](const Candle &bar) {
            QList<Candle> result = three;
            result.first() = fiveMinuteBars(0, 1, 100).first();
            result[1] = fiveMinuteBars(1, 2, 50).first();
            result.last() = bar;
            return result;
        };
        const Candle heldBar = bar(last, 10, 12, 9, 11, 100);
        const Candle flatHeld = bar(last, 11, 11, 11, 11, 100);

        QTest::newRow("nothing held") << false << QList<Candle>() << three << three << "fresh";
        QTest::newRow("held history empty") << true << QList<Candle>() << three << three << "fresh";
        // An empty download returns the held history whole, with its note and minute candles, and
        // not just its bars.
        QTest::newRow("download empty") << true << three << QList<Candle>() << three << "held";
        // The download ends at 09:10, before the held 09:15, so it is ignored as stale; its larger
        // volume of 900 makes no difference.
        QTest::newRow("download older than the held bars")
            << true << three << fiveMinuteBars(0, 2, 900) << three << "held";
        // Volume within one bar can only grow, so 99 against 100 marks the downloaded bar as the
        // older state. Only this bar is kept from the held list; the rest of the result comes from
        // the download.
        QTest::newRow("less volume on the held last bar: held stays")
            << true << three << withLast(bar(last, 10, 13, 8, 12, 99)) << heldWith(heldBar) << "fresh";
        // Volumes are equal, but four equal prices against a held bar with a real range mean a
        // loss of detail, so the held bar stays.
        QTest::newRow("flat bar for a real one: held stays")
            << true << three << withLast(bar(last, 11, 11, 11, 11, 100)) << heldWith(heldBar) << "fresh";
        QTest::newRow("equal volume, not flat: download wins")
            << true << three << withLast(bar(last, 10, 13, 8, 12, 100)) << heldWith(bar(last, 10, 13, 8, 12, 100))
            << "fresh";
        // The flat rule guards only a held bar that has a range. Here both are flat, and the
        // larger volume of 101 decides.
        QTest::newRow("flat for flat with more volume: download wins")
            << true << QList<Candle>{three[0], three[1], flatHeld} << withLast(bar(last, 12, 12, 12, 12, 101))
            << heldWith(bar(last, 12, 12, 12, 12, 101)) << "fresh";
        // The union runs from 09:05 to 09:20, four bars, and is cut back to three by dropping the
        // oldest, so the list does not grow with each refresh.
        QTest::newRow("a newer bar pushes the oldest out")
            << true << three << fiveMinuteBars(1, 4, 100) << fiveMinuteBars(1, 4, 100) << "fresh";

        // 500 held, 300 downloaded over the newest 100 and 200 beyond: the newest 500 of the union.
        QList<Candle> expected = fiveMinuteBars(200, 400, 100);
        // Bars 0 to 699 exist in the union. Dropping 0 to 199 leaves 200 held bars and all 300
        // downloaded ones.
        expected.append(fiveMinuteBars(400, 700, 200));
        QTest::newRow("500 held, 300 downloaded")
            << true << fiveMinuteBars(0, 500, 100) << fiveMinuteBars(400, 700, 200) << expected << "fresh";
    }

    void retainsFiveMinuteHistory()
    {
        QFETCH(bool, holding);
        QFETCH(QList<Candle>, held);
        QFETCH(QList<Candle>, fresh);
        QFETCH(QList<Candle>, expected);
        QFETCH(QString, from);
        ContractHistoryData download = history(fresh, "fresh");
        // Only the download has a minute candle, so the last check shows which side supplied the
        // fields other than the bars.
        download.minuteCandles = {closeBar("2024-05-07 10:01:00", 1)};
        const std::optional<ContractHistoryData> previous =
            holding ? std::optional(history(held, "held")) : std::nullopt;
        const ContractHistoryData result = download.retainingFiveMinuteHistory(previous);
        QCOMPARE(ids(result.current), ids(expected));
        QCOMPARE(result.current, expected);
        QCOMPARE(result.note, std::optional(from));
        QCOMPARE(result.minuteCandles, from == u"fresh" ? download.minuteCandles : QList<Candle>());
    }

    // ---- display ---------------------------------------------------------------------

    void displaysLiveOlderAdjustedAndWeeks_data()
    {
        QTest::addColumn<Period>("period");
        QTest::addColumn<bool>("withQuote");
        QTest::addColumn<QList<Candle>>("expected");
        const QString older = QStringLiteral("nf_RB2401");
        // The factor is applied before weeks are merged. The week of 2024-01-08 has highs 210, 110
        // and 115 and lows 190, 100 and 104, giving 210 and 100; it opens at 200, closes at 115
        // and sums the volumes 30, 40 and 50 to 120. Volumes are not halved, and a week is dated
        // by its Monday.
        const QString current = QStringLiteral("nf_RB2501");
        // From 2024-01-09 on prices show halved; the live bar of 2024-01-10 is 212/230/208/230.
        QTest::newRow("week") << Period::week << true
                              << QList<Candle>{bar("2024-01-01", 100, 120, 90, 115, 30, older),
                                               bar("2024-01-08", 200, 210, 100, 115, 120, current)};
        QTest::newRow("day") << Period::day << true
                             << QList<Candle>{bar("2024-01-04", 100, 110, 90, 105, 10, older),
                                              bar("2024-01-05", 105, 120, 100, 115, 20, older),
                                              bar("2024-01-08", 200, 210, 190, 205, 30, current),
                                              bar("2024-01-09", 102.5, 110, 100, 105, 40, current),
                                              bar("2024-01-10", 106, 115, 104, 115, 50, current)};
        QTest::newRow("week without a quote") << Period::week << false
                                              << QList<Candle>{bar("2024-01-01", 100, 120, 90, 115, 30, older),
                                                               bar("2024-01-08", 200, 210, 100, 105, 70, current)};
    }

    void displaysLiveOlderAdjustedAndWeeks()
    {
        QFETCH(Period, period);
        QFETCH(bool, withQuote);
        QFETCH(QList<Candle>, expected);
        const QString symbol = QStringLiteral("nf_RB2501");
        const ContractHistoryData data{
            {bar("2024-01-08", 200, 210, 190, 205, 30, symbol), bar("2024-01-09", 205, 220, 200, 210, 40, symbol)},
            {bar("2024-01-04", 100, 110, 90, 105, 10, QStringLiteral("nf_RB2401")),
             bar("2024-01-05", 105, 120, 100, 115, 20, QStringLiteral("nf_RB2401"))},
            QStringLiteral("已拼接 RB2401 · 原始价格"),
            StockAdjustment{{{"2000-01-01", 1, 0}, {"2024-01-09", 2, 0}}},
            {}};
        // The quote's high is 225 but its last price is 230, so the live bar's high is raised to
        // 230 and shows as 115 after halving.
        const std::optional<Quote> live =
            withQuote ? std::optional(quoteAt(symbol, "2024-01-10 10:00:00", 230, 212, 225, 208, 50)) : std::nullopt;
        // Passed by reference and filled by displayed(), which records the symbol and the latest
        // quote in it, also when there is no quote.
        LiveCandleState state;
        QCOMPARE(data.displayed(live, Instrument{symbol, "螺纹钢2501"}, period, state), expected);
        QCOMPARE(state.symbol, symbol);
        QCOMPARE(state.latestQuote, live);
    }

    void minuteCandlesRepairOnlyDomesticFiveMinuteCharts_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<Period>("period");
        QTest::addColumn<double>("high"); // of the newest bar
        QTest::newRow("domestic five minutes: rebuilt from minutes") << "nf_RB2501" << Period::five << 3510.0;
        QTest::newRow("overseas five minutes") << "hf_CL" << Period::five << 3500.0;
    }

    void minuteCandlesRepairOnlyDomesticFiveMinuteCharts()
    {
        QFETCH(QString, symbol);
        QFETCH(Period, period);
        QFETCH(double, high);
        ContractHistoryData data;
        // The newest bar is flat with no volume. The minutes 10:31 and 10:32 belong to the five
        // minutes ending 10:35, so rebuilding from them gives a high of 3510, the larger of 3510
        // and 3505. The overseas row has the same data and must keep 3500.
        data.current = {bar("2024-05-07 10:30:00", 3490, 3502, 3488, 3500, 80),
                        bar("2024-05-07 10:35:00", 3500, 3500, 3500, 3500, 0)};
        data.minuteCandles = {bar("2024-05-07 10:31:00", 3495, 3510, 3490, 3500, 5),
                              bar("2024-05-07 10:32:00", 3500, 3505, 3498, 3500, 6)};
        LiveCandleState state;
        const QList<Candle> shown = data.displayed(quoteAt(symbol, "2024-05-07 10:32:30", 3500, 3490, 3510, 3480, 900),
                                                   Instrument{symbol, "合约"}, period, state);
        // The quote of 10:32:30 falls into the 10:35 bar already held, so no third bar is added.
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown.last().time, QString("2024-05-07 10:35:00"));
        QCOMPARE(shown.last().high, high);
    }
};

QTEST_GUILESS_MAIN(TestContractHistory)
#include "tst_contracthistory.moc"
