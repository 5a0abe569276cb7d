/*
 * Checks how candle history is addressed, fetched and parsed for each market, against a fake quote
 * service on the local machine. Orvel::candleURL builds an address, Orvel::chartSource fetches and
 * parses the bars as the source gives them, and Orvel::candles goes one step further by folding
 * days into weeks. Shares first ask a long history and turn to a short one if that fails; the
 * other markets tested here have one source. Tests set their routes before asking, then compare
 * both the outcome and the requests the service recorded. The parser is also run on its own, with
 * odd, broken and random text.
 */
#include "Awaited.h"
#include "CandleBuilders.h"
#include "ErrorText.h"
#include "ParserRobustness.h"
#include "QuoteServiceFixture.h"
#include "TestData.h"
#include "market/quotes/MarketError.h"
#include "market/series/WeeklyCandles.h"
#include "platform/DeploymentConfig.h"
#include "platform/JsonFields.h"
#include "sources/candles/OrvelCandles.h"
#include "sources/gate/OrvelRequestFailure.h"
#include "sources/yahoo/YahooIndex.h"

#include <QRandomGenerator>
#include <QTest>
#include <QTimer>

namespace {

// The paths stay percent-encoded, because the service matches and records them as sent; a decoded
// blank or caret would not match its route.
const QString longSharePath = QStringLiteral("/quotes_service/api/json_v2.php/CN_MarketData.getKLineData");
const QString shortSharePath = QStringLiteral("/cn/api/jsonp.php/var%20_market/CN_MarketDataService.getKLineData");
const QString futuresDailyPath =
    QStringLiteral("/futures/api/jsonp.php/var%20_market/InnerFuturesNewService.getDailyKLine");
const QString overseasMinutePath = QStringLiteral("/ft/api/jsonp.php/var%20_market=/GlobalService.getMink");
const QString yahooChartPath = QStringLiteral("/v8/finance/chart/%5ENXTQ");

// Runs the parser for its failure alone and returns that as text, so that tables can hold the
// expected errors as plain strings.
QString parseFailure(const QString &answer)
{
    return failureOf([&] { Orvel::parseCandles(answer); });
}

} // namespace

// The fixture sits in an optional so that it can be built and torn down around each test while Qt
// Test keeps one object of this class for the whole run.
class TestOrvelCandles : public QObject
{
    Q_OBJECT

    std::optional<QuoteServiceFixture> service;

private slots:
    void init()
    {
        // Qt Test calls init before every data row as well, so each row starts with a new service
        // and request counts such as 1 or 2 hold for that row alone.
        service.emplace(
            {"mobileQuoteHost", "futuresDataHost", "overseasMinuteHost", "chartServiceHost", "stockHost", "financeHost"});
        // The long A-share history lives on a host of its own, so a pause of that host
        // (the gate pauses a host that refuses) leaves the other hosts free, as in the product.
        service->pointHost("klineHost", QString(service->baseUrl()).replace("127.0.0.1", "localhost"));
    }

    void cleanup() { service.reset(); }

    // ---- addresses -----------------------------------------------------------------

    void candleAddressOfEveryMarket_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<Period>("period");
        QTest::addColumn<QString>("address");
        const QString futuresKLine = "https://futures.example/futures/api/jsonp.php/var%20_market/";
        // Shares get the short address on the mobile host here, limited to 1023 bars. The long
        // history is tried only when bars are fetched, so its host appears in none of these rows.
        const QString shortShare =
            "https://mobile.example/cn/api/jsonp.php/var%20_market/CN_MarketDataService.getKLineData?symbol=";
        QTest::newRow("domestic future, five minutes")
            << "nf_RB0" << Period::five << futuresKLine + "InnerFuturesNewService.getFewMinLine?symbol=RB0&type=5";
        QTest::newRow("domestic future, hour")
            << "nf_RB0" << Period::hour << futuresKLine + "InnerFuturesNewService.getFewMinLine?symbol=RB0&type=60";
        // The nf_ prefix is cut off but the rest is passed on as written, unlike US symbols, which
        // are put in capitals.
        QTest::newRow("domestic contract keeps its case")
            << "nf_rb2405" << Period::fifteen
            << futuresKLine + "InnerFuturesNewService.getFewMinLine?symbol=rb2405&type=15";
        QTest::newRow("domestic future, day")
            << "nf_RB0" << Period::day << futuresKLine + "InnerFuturesNewService.getDailyKLine?symbol=RB0&type=240";
        // The source is asked for days even when weeks are wanted, so this address equals the one
        // above; the folding happens after the fetch.
        QTest::newRow("domestic future, week asks days")
            << "nf_RB0" << Period::week << futuresKLine + "InnerFuturesNewService.getDailyKLine?symbol=RB0&type=240";
        QTest::newRow("overseas future, day")
            << "hf_CL" << Period::day << futuresKLine + "GlobalFuturesService.getGlobalFuturesDailyKLine?symbol=CL";
        // Overseas futures are split over two hosts: days come from the futures host without a
        // type, minutes from a host of their own.
        QTest::newRow("overseas future, five minutes")
            << "hf_CL" << Period::five
            << "https://overseas.example/ft/api/jsonp.php/var%20_market=/GlobalService.getMink?symbol=CL&type=5";
        QTest::newRow("overseas future, hour")
            << "hf_CL" << Period::hour
            << "https://overseas.example/ft/api/jsonp.php/var%20_market=/GlobalService.getMink?symbol=CL&type=60";
        QTest::newRow("A-share, fifteen minutes")
            << "sh600000" << Period::fifteen << shortShare + "sh600000&scale=15&ma=no&datalen=1023";
        QTest::newRow("A-share, day") << "sh600000" << Period::day << shortShare + "sh600000&scale=240&ma=no&datalen=1023";
        QTest::newRow("ETF, week") << "sz159915" << Period::week << shortShare + "sz159915&scale=240&ma=no&datalen=1023";
        QTest::newRow("index, hour") << "sh000001" << Period::hour << shortShare + "sh000001&scale=60&ma=no&datalen=1023";
        const QString us = "https://stock.example/usstock/api/jsonp.php/var%20_market=/";
        // The dollar sign in the symbol becomes a dot, so gb_brk$b is asked for as BRK.B.
        QTest::newRow("US stock, day") << "gb_brk$b" << Period::day << us + "US_MinKService.getDailyK?symbol=BRK.B";
        // An index needs a leading dot in front of its capitals: gb_ixic turns into .IXIC.
        QTest::newRow("US index, five minutes")
            << "gb_ixic" << Period::five << us + "US_MinKService.getMinK?symbol=.IXIC&type=5";
    }

    void candleAddressOfEveryMarket()
    {
        QFETCH(QString, symbol);
        QFETCH(Period, period);
        QFETCH(QString, address);
        DeploymentConfig config;
        config.set("klineHost", "https://kline.example");
        // This host is given with a trailing slash on purpose: the expected address has a single
        // slash after the host, so the builder has to drop one.
        config.set("mobileQuoteHost", "https://mobile.example/");
        config.set("futuresDataHost", "https://futures.example");
        config.set("overseasMinuteHost", "https://overseas.example");
        config.set("stockHost", "https://stock.example");
        DeploymentConfig::setShared(config);
        QCOMPARE(Orvel::candleURL(Instrument{symbol, "名称"}, period), address);
    }

    // Characters such as &, /, # or a blank in a symbol would change the query or the path it is
    // pasted into. The symbol is refused as a whole, not escaped or trimmed.
    void symbolsThatCouldBendAnAddressAreRefusedWithoutTraffic_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::newRow("future with a query") << "nf_RB0&type=1";
        QTest::newRow("overseas with a path") << "hf_CL/../x";
        QTest::newRow("A-share with a blank") << "sh600000 ";
        QTest::newRow("A-share with a fragment") << "sh600000#x";
    }

    void symbolsThatCouldBendAnAddressAreRefusedWithoutTraffic()
    {
        QFETCH(QString, symbol);
        const Instrument instrument{symbol, "名称"};
        // The same refusal shows in two ways: candleURL throws at once, while chartSource hands
        // the error over in its outcome, where callers that wait for a result will find it.
        QVERIFY_THROWS_EXCEPTION(MarketError, Orvel::candleURL(instrument, Period::day));
        const auto outcome = awaited(Orvel::chartSource(instrument, Period::day, {}));
        QCOMPARE(failureText(outcome.error), QString("无效行情地址"));
        QVERIFY(service->requests().isEmpty());
    }

    // ---- sources -------------------------------------------------------------------

    void futuresWeeksAreFoldedFromTheDayAddress()
    {
        service->route(futuresDailyPath, {200, fixture("kline/futures-daily.txt"), {}, 0});
        const Instrument rebar{"nf_RB0", "螺纹钢连续"};

        // chartSource keeps the days even though the period is week. A caller that wants finished
        // weeks has to use candles or fold the days itself.
        const auto days = awaited(Orvel::chartSource(rebar, Period::week, {}));
        QVERIFY(days.value);
        QCOMPARE(times(*days.value), QStringList({"2024-01-02", "2024-01-03", "2024-01-04", "2024-01-05", "2024-01-08",
                                                  "2024-01-09"}));
        QCOMPARE(days.value->first(), bar("2024-01-02", 3950, 3990, 3920, 3970, 1203456));
        QCOMPARE(service->requests().size(), 1);
        QCOMPARE(service->requests()[0].query, QString("symbol=RB0&type=240"));

        const auto weeks = awaited(Orvel::candles(rebar, Period::week, {}));
        QVERIFY(weeks.value);
        QCOMPARE(*weeks.value, WeeklyCandles::aggregate(*days.value));
        // Weeks carry the date of their Monday, even if there was no bar that day: 2 to 5 January
        // fold into 2024-01-01, and 8 and 9 January into 2024-01-08.
        QCOMPARE(times(*weeks.value), QStringList({"2024-01-01", "2024-01-08"}));

        // Other periods come back as the source gives them.
        const auto plainDays = awaited(Orvel::candles(rebar, Period::day, {}));
        QCOMPARE(*plainDays.value, *days.value);
    }

    void overseasMinutesComeFromTheMinuteHost()
    {
        service->route(overseasMinutePath, {200, fixture("kline/overseas-minute.txt"), {}, 0});
        const auto outcome = awaited(Orvel::candles(Instrument{"hf_CL", "原油"}, Period::five, {}));
        QVERIFY(outcome.value);
        QCOMPARE(*outcome.value, QList<Candle>({bar("2024-01-02 09:05:00", 72.1, 72.3, 72.0, 72.2, 1200),
                                                bar("2024-01-02 09:10:00", 72.2, 72.4, 72.1, 72.3, 900)}));
        QCOMPARE(service->requests()[0].query, QString("symbol=CL&type=5"));
    }

    void futuresFailuresHaveNoSecondSource_data()
    {
        // The rows fail at three successive stages: the request itself, the search for an array,
        // and the search for a usable bar in it.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("failure");
        QTest::newRow("refused") << 503 << QByteArray("busy") << "request failure";
        QTest::newRow("no array") << 200 << QByteArray("var _market=(null);") << "K 线数据暂不可用";
        QTest::newRow("no usable bar") << 200 << QByteArray("var _market=([]);") << "暂无有效 K 线";
    }

    void futuresFailuresHaveNoSecondSource()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, failure);
        service->route(futuresDailyPath, {status, body, {}, 0});
        const auto outcome = awaited(Orvel::chartSource(Instrument{"nf_RB0", "螺纹钢连续"}, Period::day, {}));
        QCOMPARE(failureText(outcome.error), failure);
        // One request proves that neither a retry nor another address was tried.
        QCOMPARE(service->requests().size(), 1);
    }

    void aCutHistoryIsANetworkFailureNotAShortHistory()
    {
        const QByteArray days = fixture("kline/futures-daily.txt");
        FakeQuoteService::Response cut{200, days, {}, 0};
        // Half of the body is sent and then the connection ends. The part that arrived holds whole
        // rows, so without a check on completeness it might pass for a shorter history.
        cut.cutAfter = days.size() / 2;
        service->route(futuresDailyPath, cut);
        const auto outcome = awaited(Orvel::chartSource(Instrument{"nf_RB0", "螺纹钢连续"}, Period::day, {}));
        const auto *failure = outcome.errorAs<OrvelRequestFailure>();
        // The type is checked before the issue is read, since another kind of error would leave
        // this pointer null.
        QVERIFY(failure);
        QCOMPARE(failure->issue, OrvelConnectionIssue::network);
        // The failure must reach the shared gate as well, because its health summary reports on
        // connections apart from any single request.
        QVERIFY(OrvelRequestGate::shared().health().summary.startsWith("网络异常"));
    }

    void sharesUseTheLongHistoryWhenItAnswers()
    {
        service->route(longSharePath, {200, fixture("kline/ashare-long.json"), {}, 0});
        const auto outcome = awaited(Orvel::chartSource(Instrument{"sh600000", "浦发银行"}, Period::week, {}));
        QVERIFY(outcome.value);
        QCOMPARE(times(*outcome.value), QStringList({"2024-01-02", "2024-01-03", "2024-01-04"}));
        QCOMPARE(service->requests().size(), 1);
        // The long history is asked with datalen=100000 instead of 1023. The week again turns into
        // scale=240, which is days.
        QCOMPARE(service->requests()[0].query, QString("symbol=sh600000&scale=240&ma=no&datalen=100000"));
    }

    void sharesFallBackWhateverStopsTheLongHistory_data()
    {
        // The rows cover a refused request, a missing page, and answers that arrive with status
        // 200 but cannot be used. All must lead to the short history, so a good status alone does
        // not count as success.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("refused by the gate") << 503 << QByteArray("busy");
        QTest::newRow("not found") << 404 << QByteArray();
        QTest::newRow("no brackets") << 200 << QByteArray("null");
        QTest::newRow("invalid JSON") << 200 << QByteArray("[{\"day\":]");
        QTest::newRow("no usable bar") << 200 << QByteArray("[{\"day\":\"2024-01-02\",\"open\":\"--\"}]");
        // These bytes are not valid UTF-8, so the answer already fails as text, before its content
        // matters.
        QTest::newRow("undecodable text") << 200 << QByteArray("[\xff\xff]");
    }

    void sharesFallBackWhateverStopsTheLongHistory()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        service->route(longSharePath, {status, body, {}, 0});
        service->route(shortSharePath, {200, fixture("kline/ashare-short.txt"), {}, 0});

        const auto outcome = awaited(Orvel::chartSource(Instrument{"sh600000", "浦发银行"}, Period::fifteen, {}));
        QVERIFY(outcome.value);
        QCOMPARE(times(*outcome.value), QStringList({"2024-01-03", "2024-01-04"}));
        QCOMPARE(service->requests().size(), 2);
        // The order matters as much as the count: the long history comes first and the short one
        // only after it has failed.
        QCOMPARE(service->requests()[0].path, longSharePath);
        QCOMPARE(service->requests()[0].query, QString("symbol=sh600000&scale=15&ma=no&datalen=100000"));
        // Both names reach the same fake service, so only the Host header shows that the two
        // requests went to different configured hosts.
        QVERIFY(service->requests()[0].header("Host").startsWith("localhost:"));
        QVERIFY(service->requests()[1].header("Host").startsWith("127.0.0.1:"));
        QCOMPARE(service->requests()[1].path, shortSharePath);
        QCOMPARE(service->requests()[1].query, QString("symbol=sh600000&scale=15&ma=no&datalen=1023"));
    }

    void theFallbacksOwnFailureReachesTheCaller_data()
    {
        // When both sources fail, the caller sees the second error. The first row shows this: the
        // long history is refused with 503, yet the text is that of an empty array.
        QTest::addColumn<int>("longStatus");
        QTest::addColumn<int>("shortStatus");
        QTest::addColumn<QByteArray>("shortBody");
        QTest::addColumn<QString>("failure");
        QTest::newRow("empty fallback") << 503 << 200 << QByteArray("var _market=([]);") << "暂无有效 K 线";
        QTest::newRow("fallback refused") << 200 << 404 << QByteArray() << "request failure";
        QTest::newRow("fallback invalid JSON") << 503 << 200 << QByteArray("var _market=([{]);") << "json";
    }

    void theFallbacksOwnFailureReachesTheCaller()
    {
        QFETCH(int, longStatus);
        QFETCH(int, shortStatus);
        QFETCH(QByteArray, shortBody);
        QFETCH(QString, failure);
        // The body null makes the long history fail even in the row where its status is 200, since
        // it holds no array; otherwise the fallback would not be asked at all.
        service->route(longSharePath, {longStatus, "null", {}, 0});
        service->route(shortSharePath, {shortStatus, shortBody, {}, 0});
        const auto outcome = awaited(Orvel::candles(Instrument{"sz000001", "平安银行"}, Period::day, {}));
        QCOMPARE(failureText(outcome.error), failure);
        QCOMPARE(service->requests().size(), 2);
    }

    void cancellingTheLongHistoryAsksNoFallback()
    {
        service->route(longSharePath, {200, fixture("kline/ashare-long.json"), {}, 300});
        // The fallback could answer, so a request sent to it by mistake would succeed and show up
        // in the count below.
        service->route(shortSharePath, {200, fixture("kline/ashare-short.txt"), {}, 0});
        CancelSource source;
        // Cancelling on the service's own signal makes sure that the first request has already
        // arrived, so the test covers a running fetch and not one cancelled before it began.
        connect(&*service, &FakeQuoteService::requested, this, [&] { source.cancel(); });
        const auto outcome = awaited(Orvel::chartSource(Instrument{"sh600000", "浦发银行"}, Period::day, source.token()));
        QVERIFY(outcome.cancelled());
        // The outcome arrives before a stray fallback request might. This short wait lets the
        // event loop run so that such a request would be recorded before the count is checked.
        QTest::qWait(50);
        QCOMPARE(service->requests().size(), 1);
    }

    void theYahooIndexComesFromItsFeedAndIsFoldedHere()
    {
        service->route(yahooChartPath, {200, fixture("yahoo/candles-1d.json"), {}, 0});
        const Instrument index{YahooIndex::symbol(), "纳斯达克50"};

        const auto days = awaited(Orvel::chartSource(index, Period::week, {}));
        QVERIFY(days.value);
        QCOMPARE(*days.value, YahooIndex::parseCandles(fixture("yahoo/candles-1d.json"), std::nullopt));
        // Weeks are asked for as interval=1d, as with the other sources, so the feed's own weekly
        // bars are not used.
        QVERIFY(service->requests()[0].query.startsWith("interval=1d&"));

        const auto weeks = awaited(Orvel::candles(index, Period::week, {}));
        QVERIFY(weeks.value);
        QCOMPARE(*weeks.value, WeeklyCandles::aggregate(*days.value));
        // Without this check the comparison above would also pass for a fixture whose days fold
        // one to one into weeks.
        QVERIFY(weeks.value->size() < days.value->size());
    }

    void hongKongAndUSHistoryComeFromTheirOwnServices()
    {
        const Instrument hk{"rt_hk00700", "腾讯控股"};
        // No route is set for these addresses, so an error is the expected outcome. The test is
        // about where the request went, which is recorded even though no history comes back.
        QVERIFY(awaited(Orvel::chartSource(hk, Period::day, {})).error);
        QCOMPARE(service->requests().size(), 1);
        QCOMPARE(service->requests()[0].path, QString("/stock/hkstock/00700/klc_kl.js"));

        const Instrument us{"gb_aapl", "苹果"};
        // The period is week, but the path checked below is the one for daily bars.
        QVERIFY(awaited(Orvel::chartSource(us, Period::week, {})).error);
        QCOMPARE(service->requests().size(), 2);
        QCOMPARE(service->requests()[1].path, QString("/usstock/api/jsonp.php/var%20_market=/US_MinKService.getDailyK"));
        QCOMPARE(service->requests()[1].query, QString("symbol=AAPL"));
    }

    // ---- parser --------------------------------------------------------------------

    void oneRowReadsTheSameHoweverItIsWritten_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<Candle>("expected");
        const Candle plain = bar("2024-01-02", 10, 11, 9.5, 10.5, 100);
        QTest::newRow("texts in an assignment")
            << R"(var _market=([{"d":"2024-01-02","o":"10","h":"11","l":"9.5","c":"10.5","v":"100"}]);)" << plain;
        QTest::newRow("numbers in an assignment")
            << R"(var _market=([{"d":"2024-01-02","o":10,"h":11,"l":9.5,"c":10.5,"v":100}]);)" << plain;
        // The text before the array holds round brackets and a script tag but no square bracket,
        // so the search for the array is not misled by it.
        QTest::newRow("long keys behind a script comment")
            << "/*<script>x()</script>*/\nvar _market=([{\"day\":\"2024-01-02\",\"open\":\"10.000\",\"high\":\"11\","
               "\"low\":\"9.50\",\"close\":\"10.5\",\"volume\":\"100\"}]);"
            << plain;
        QTest::newRow("bare array with date key")
            << R"([{"date":"2024-01-02","open":10,"high":11,"low":9.5,"close":10.5,"volume":1e2}])" << plain;
        // A price is looked for under its long key first. The text "--" is no number, so the open
        // is read from "o" and becomes 10, and the row is kept.
        QTest::newRow("unreadable long key gives way to the short one")
            << R"([{"d":"2024-01-02","open":"--","o":"10","high":" 11","h":11,"l":9.5,"c":10.5,"v":100}])" << plain;
        // Volume is the only field that may be absent or unreadable: it becomes 0 and the bar
        // stays, whereas a bad price drops the row.
        QTest::newRow("no volume is 0")
            << R"([{"d":"2024-01-02","o":10,"h":11,"l":9.5,"c":10.5}])" << bar("2024-01-02", 10, 11, 9.5, 10.5, 0);
        QTest::newRow("unreadable volume is 0")
            << R"([{"d":"2024-01-02","o":10,"h":11,"l":9.5,"c":10.5,"volume":"n/a"}])"
            << bar("2024-01-02", 10, 11, 9.5, 10.5, 0);
        // Four equal prices are a valid bar for the parser, as is a volume of 0; only prices have
        // to be above 0.
        QTest::newRow("flat bar") << R"([{"d":"2024-01-02 09:35:00","o":10,"h":10,"l":10,"c":10,"v":0}])"
                                  << bar("2024-01-02 09:35:00", 10, 10, 10, 10, 0);
    }

    void oneRowReadsTheSameHoweverItIsWritten()
    {
        QFETCH(QString, answer);
        QFETCH(Candle, expected);
        QCOMPARE(Orvel::parseCandles(answer), QList<Candle>{expected});
    }

    void newestFirstWithDuplicatesComesBackOldestFirstAndUnique()
    {
        // 2024-01-03 appears twice. The row further down in the answer wins, so the result has 21,
        // 22, 20, 21.5 and not 11, 12, 10, 11.5, and no values are mixed between the two.
        const QString answer = R"(var x=([
            {"d":"2024-01-04","o":12,"h":13,"l":11,"c":12.5,"v":3},
            {"d":"2024-01-03","o":11,"h":12,"l":10,"c":11.5,"v":2},
            {"d":"2024-01-02","o":10,"h":11,"l":9,"c":10.5,"v":1},
            {"d":"2024-01-03","o":21,"h":22,"l":20,"c":21.5,"v":9}]);)";
        QCOMPARE(Orvel::parseCandles(answer),
                 QList<Candle>({bar("2024-01-02", 10, 11, 9, 10.5, 1), bar("2024-01-03", 21, 22, 20, 21.5, 9),
                                bar("2024-01-04", 12, 13, 11, 12.5, 3)}));
    }

    void implausibleRowsAreSkippedOneByOne_data()
    {
        QTest::addColumn<QString>("row");
        // A bar must enclose its own open and close: here the high of 10.4 lies below the close of
        // 10.5.
        QTest::newRow("high below close") << R"({"d":"2024-01-03","o":10,"h":10.4,"l":9.5,"c":10.5})";
        QTest::newRow("high below open") << R"({"d":"2024-01-03","o":11,"h":10.8,"l":9.5,"c":10.5})";
        QTest::newRow("low above open") << R"({"d":"2024-01-03","o":10,"h":11,"l":10.2,"c":10.5})";
        QTest::newRow("low 0") << R"({"d":"2024-01-03","o":10,"h":11,"l":0,"c":10.5})";
        QTest::newRow("close 0") << R"({"d":"2024-01-03","o":10,"h":11,"l":0,"c":0})";
        QTest::newRow("negative prices") << R"({"d":"2024-01-03","o":-2,"h":-1,"l":-3,"c":-2})";
        QTest::newRow("open is --") << R"({"d":"2024-01-03","o":"--","h":11,"l":9.5,"c":10.5})";
        QTest::newRow("close missing") << R"({"d":"2024-01-03","o":10,"h":11,"l":9.5})";
        // The text has the form of a number but is too large for a double, so it must not enter
        // the list as infinity.
        QTest::newRow("overflowing number") << R"({"d":"2024-01-03","o":"1e999","h":11,"l":9.5,"c":10.5})";
        QTest::newRow("number with trailing text") << R"({"d":"2024-01-03","o":"10x","h":11,"l":9.5,"c":10.5})";
        QTest::newRow("boolean price") << R"({"d":"2024-01-03","o":true,"h":11,"l":9.5,"c":10.5})";
        // The date does not fall back as prices do: once the key day is present, its value has to
        // be usable, and the good "d" beside it is not consulted.
        QTest::newRow("day as number hides d") << R"({"day":20240103,"d":"2024-01-03","o":10,"h":11,"l":9.5,"c":10.5})";
        QTest::newRow("null day") << R"({"day":null,"o":10,"h":11,"l":9.5,"c":10.5})";
        QTest::newRow("no day") << R"({"o":10,"h":11,"l":9.5,"c":10.5})";
    }

    void implausibleRowsAreSkippedOneByOne()
    {
        QFETCH(QString, row);
        // Alone, the bad row leaves nothing, which is an error and not an empty list.
        QCOMPARE(parseFailure("var _market=([" + row + "]);"), QString("暂无有效 K 线"));
        const QString good = R"({"d":"2024-01-02","o":10,"h":11,"l":9.5,"c":10.5,"v":100})";
        // The bad row stands first, so a parser that stopped at it would lose the good one behind
        // it.
        QCOMPARE(Orvel::parseCandles("[" + row + "," + good + "]"),
                 QList<Candle>{bar("2024-01-02", 10, 11, 9.5, 10.5, 100)});
    }

    void answersWithoutAnArrayOfBarsFail_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("failure");
        QTest::newRow("empty") << "" << "K 线数据暂不可用";
        QTest::newRow("null") << "var _market=(null);" << "K 线数据暂不可用";
        // Both brackets are there, but the closing one comes first, so they enclose nothing and
        // this counts as no array.
        QTest::newRow("brackets reversed") << "]{}[" << "K 线数据暂不可用";
        QTest::newRow("only an opening bracket") << "var _market=([{" << "K 线数据暂不可用";
        QTest::newRow("array of numbers") << "[1,2]" << "K 线数据暂不可用";
        // One element that is not an object spoils the whole array, while an object with bad
        // fields is merely skipped.
        QTest::newRow("an object beside a number") << R"([{"d":"2024-01-02"},3])" << "K 线数据暂不可用";
        QTest::newRow("nested arrays") << "[[]]" << "K 线数据暂不可用";
        QTest::newRow("invalid JSON") << R"(var a=([{"d":}]);)" << "json";
        // The text is cut from the first opening to the last closing bracket. Here that gives "[1]
        // and [2]", which is not JSON, so the error differs from that of a missing array.
        QTest::newRow("two arrays") << "[1] and [2]" << "json";
        QTest::newRow("empty array") << "var _market=([]);" << "暂无有效 K 线";
        QTest::newRow("empty objects") << "[{},{}]" << "暂无有效 K 线";
    }

    void answersWithoutAnArrayOfBarsFail()
    {
        QFETCH(QString, answer);
        QFETCH(QString, failure);
        QCOMPARE(parseFailure(answer), failure);
    }

    // Any text ends in candles or in one of the parser's own errors, never in a crash.
    void noInputBreaksTheParser()
    {
        // Answers cut off at each length come from real layouts, while the random bytes below are
        // drawn from characters that matter to the parser and some that are not valid UTF-8.
        QList<QByteArray> inputs;
        for (const char *name : {"kline/futures-daily.txt", "kline/ashare-long.json", "kline/ashare-short.txt",
                                 "kline/overseas-minute.txt", "kline/overseas-daily.txt"})
            inputs.append(everyCut(fixture(name)));
        // The fixed seed gives the same inputs on each run, so a failure can be repeated.
        QRandomGenerator random(20240102);
        inputs.append(randomBytes(random, 2000, "[]{}\",:-.0123456789eE dohlcv\\\x80\xff"));

        for (const QByteArray &input : inputs) {
            try {
                const QList<Candle> candles = Orvel::parseCandles(QString::fromUtf8(input));
                // A normal return means at least one bar, because an empty result is reported by
                // throwing.
                QVERIFY(!candles.isEmpty());
                for (qsizetype k = 0; k < candles.size(); ++k) {
                    const Candle &c = candles[k];
                    // The comparison is strict, so it checks the order and the absence of
                    // duplicate stamps at once.
                    QVERIFY(k == 0 || candles[k - 1].time < c.time);
                    QVERIFY(c.low > 0 && c.low <= std::min(c.open, c.close) && c.high >= std::max(c.open, c.close));
                }
            } catch (const MarketError &error) {
                // Only the parser's two messages are accepted here, and a JSON error is let
                // through below. Any other exception leaves the test and makes it fail.
                QVERIFY2(error.message() == "K 线数据暂不可用" || error.message() == "暂无有效 K 线",
                         qPrintable(error.message()));
            } catch (const JsonDecodeError &) {
            }
        }
    }
};

// Requests and waits need an event loop but no window, so the main without a GUI is enough.
QTEST_GUILESS_MAIN(TestOrvelCandles)
#include "tst_orvelcandles.moc"
