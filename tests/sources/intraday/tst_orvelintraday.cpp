/*
 * Checks how Orvel minute-line answers become an IntradaySeries, first through
 * Orvel::parseIntraday alone and then through the asynchronous Orvel::intraday. The sample answers
 * serve both halves: parser tests pass them in as text, while download tests have a local fake
 * service send them as bodies and then inspect the requests it recorded. The symbol's prefix
 * selects feed and layout, and much of the checking is about which source supplies the series'
 * day. Failures are compared as text, so a changed user-visible message breaks these tests.
 */
#include "Awaited.h"
#include "ErrorText.h"
#include "ParserRobustness.h"
#include "QuoteServiceFixture.h"
#include "TestData.h"
#include "sources/foreign/HKStocks.h"
#include "sources/foreign/OrvelUSIndex.h"
#include "sources/intraday/OrvelIntraday.h"
#include "sources/yahoo/YahooIndex.h"

#include <QRandomGenerator>
#include <QTest>
#include <QTimer>

namespace {

// The fake service records paths still percent-encoded and keeps the query apart, so these
// constants contain %20 and stop before the question mark.
const QString domesticPath = QStringLiteral("/futures/api/jsonp.php/var%20_market=/InnerFuturesNewService.getMinLine");
const QString overseasPath = QStringLiteral("/futures/api/openapi.php/GlobalFuturesService.getGlobalFuturesMinLine");
const QString sharePath = QStringLiteral("/cn/api/openapi.php/CN_MinlineService.getMinlineData");
// A quote request names the share and its "_i" companion in one list, so both belong to the path
// that must match.
const QString shareQuotePath = QStringLiteral("/list=sh600519,sh600519_i");
const QString hkPath = QStringLiteral("/hkstock/api/jsonp.php/var%20_market=/HK_StockService.getHKMinline");
const QString usPath = QStringLiteral("/usstock/api/jsonp.php/var%20_market=/US_MinlineNService.getMinline");

// These rows have times but no date, so the series has to get its day from hkQuote.
const QString hkAnswer = QStringLiteral(
    "var _market=([{\"m\":\"09:30\",\"p\":\"380\",\"avg_p\":\"380\",\"v\":\"100\"},"
    "{\"m\":\"09:31\",\"p\":\"381\",\"avg_p\":\"380.5\",\"v\":\"50\"}]);");
// The 2026/12/16 near the end is what dates the rows of hkAnswer; the expected Hong Kong series is
// built with 2026-12-16.
const QString hkQuote = QStringLiteral(
    "var hq_str_rt_hk00700=\"TENCENT,腾讯控股,380.000,378.400,385.000,376.200,382.600,4.200,1.110,382.400,382.600,"
    "8812345678.000,23100000,0,0,0,0,2026/12/16,16:08\";\n");
// Two New York days, the later one last.
const QString usAnswer =
    QStringLiteral("var _market=\"2026-12-14,09:30,100,10,250.5;09:31,50,10,251 2026-12-15,09:30,100,10,252\";");

// Day 2026-12-16 in element 6 of the first row; "10:15:00" and "10:15" are one minute.
const QString domesticAnswer = QStringLiteral(
    "var _market=([[\"09:00:00\",\"3500\",\"3499.5\",\"12\",\"\",\"\",\"2026-12-16\"],"
    "[\"10:15:00\",\"3502\",3501,\"7\"],[\"09:02\",\"0\",\"3500\",\"1\"],[\"10:15\",\"3503\",\"3501.5\",\"-1\"],"
    "[\"9:05\",\"3504\",\"3504\",\"1\"],[\"09:06\",3505,\"0\",2],[\"09:07\",\"3506\",\"3506\"]]);");

// The first row carries the day and three more leading fields; no row gives a volume.
const QString overseasAnswer = QStringLiteral(
    "var _market=({\"result\":{\"status\":{\"code\":0},\"data\":{\"minLine_1d\":["
    "[\"2026-12-15\",\"70.00\",\"x\",\"y\",\"06:00:00\",\"70.10\",\"5\",\"6\",\"70.05\"],"
    "[\"10:15:00\",\"70.20\",1,2,\"70.1\"],[\"06:01\",\"70.3\",0,0,\"0\"],[\"10:15\",\"70.4\",9,9,\"70.2\"],"
    "[\"06:02\",\"70.5\",1,2]]}}});");

// Ten rows give three points. The last six are dropped: a number as time, hour 24, and the prices
// "-", empty, " 1" with a leading blank and "0x10". An unreadable or absent volume, as in the
// "abc" row, costs only the volume and not the point.
const QString objectAnswer = QStringLiteral(
    "({\"result\":{\"status\":{\"code\":0},\"data\":["
    "{\"m\":\"09:30:00\",\"p\":\"1510.5\",\"avg_p\":\"1510.5\",\"v\":\"300\"},"
    "{\"m\":\"10:15:00\",\"p\":1511,\"avg_p\":1510.8,\"v\":100},"
    "{\"m\":\"09:31:00\",\"p\":\"1512\",\"avg_p\":\"1511\"},"
    "{\"m\":\"10:15\",\"p\":\"1513\",\"avg_p\":\"1511.2\",\"v\":\"abc\"},"
    "{\"m\":930,\"p\":\"1\"},{\"m\":\"24:00\",\"p\":\"1\"},{\"m\":\"09:32\",\"p\":\"-\"},{\"m\":\"09:33\",\"p\":\"\"},"
    "{\"m\":\"09:34\",\"p\":\" 1\"},{\"m\":\"09:35\",\"p\":\"0x10\"}]}});");

// The id is the point's position in the finished series, counted after dropped and repeated rows
// are gone.
IntradayPoint point(int id, const QString &time, double price, std::optional<double> average,
                    std::optional<double> volume)
{
    return IntradayPoint{id, time, price, average, volume};
}

// Both 10:15 rows share one minute: the point keeps the place of the first (id 1) but takes
// everything from the second. Its volume is therefore absent, not the earlier 100. Points stay in
// the order of the answer, so 09:31 follows 10:15 and is not sorted before it.
const IntradaySeries objectSeries{QStringLiteral("2026-12-16"),
                                  {point(0, "09:30", 1510.5, 1510.5, 300), point(1, "10:15", 1513, 1511.2, std::nullopt),
                                   point(2, "09:31", 1512, 1511, std::nullopt)}};

// Dated 2026-12-15, a day earlier than the quote day other tests pass in, so a series with this
// day can only have taken it from the quote.
QString quoteLine(const QString &symbol)
{
    return QStringLiteral("var hq_str_%1=\"贵州茅台,1500.00,1490.00,1510.50,1520.00,1480.00,1510.40,1510.50,2500000,"
                          "3775000000.5,100,1510.40,200,1510.30,300,1510.20,400,1510.10,500,1510.00,200,1510.50,"
                          "400,1510.60,600,1510.70,800,1510.80,1000,1510.90,2026-12-15,15:00:03,00\";\n")
        .arg(symbol);
}

// Drops a parsed series and keeps only the text failureOf makes of the exception: a market
// failure's own message, "json" for broken JSON, "other" for an unexpected kind.
QString parseFailure(const QString &answer, const QString &symbol, const std::optional<QString> &quoteDay)
{
    return failureOf([&] { Orvel::parseIntraday(answer, Instrument{symbol, {}}, quoteDay); });
}

} // namespace

// The fixture sits in an optional so that init can build it in place and cleanup can destroy it.
// Qt Test runs both around each data row, not just each function, which is why tests may compare
// the number of requests with exact counts.
class TestOrvelIntraday : public QObject
{
    Q_OBJECT

    std::optional<QuoteServiceFixture> service;

    // Waits for the asynchronous load to end. Leaving out quoteDay is a case of its own: a share
    // then has to fetch its quote before its minute line.
    Outcome<IntradaySeries> load(const QString &symbol, std::optional<QString> quoteDay = std::nullopt,
                                 CancelToken token = {})
    {
        return awaited(Orvel::intraday(Instrument{symbol, {}}, std::move(quoteDay), std::move(token)));
    }

private slots:
    void init()
    {
        service.emplace({"realtimeHost", "mobileQuoteHost", "futuresDataHost", "stockHost", "chartServiceHost"});
    }
    void cleanup() { service.reset(); }

    // ---- parser --------------------------------------------------------------------

    void everyLayoutParses_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("symbol");
        // Qt Test checks the type of each streamed value against its column, so rows must spell
        // out std::optional<QString>(...). Bare literals fit only the QString columns.
        QTest::addColumn<std::optional<QString>>("quoteDay");
        // Domestic rows read as time, price, average, volume. Of the seven, 09:02 falls out for
        // price 0, "9:05" for its one-digit hour and 09:07 for having three elements. The later
        // 10:15 replaces the earlier, and its volume of -1 becomes absent. The average "0" at
        // 09:06 becomes absent too, while the point stays.
        QTest::addColumn<IntradaySeries>("expected");

        // The answers' own days win over the quote day.
        QTest::newRow("domestic future rows") << domesticAnswer << "nf_RB2601" << std::optional<QString>("2000-01-01")
                                              << IntradaySeries{"2026-12-16",
                                                                {point(0, "09:00", 3500, 3499.5, 12),
                                                                 point(1, "10:15", 3503, 3501.5, std::nullopt),
                                                                 point(2, "09:06", 3505, std::nullopt, 2)}};
        // The average is element 4 of an ordinary row and element 8 of the first, whose fields are
        // shifted by four. The 06:02 row ends before element 4 and is dropped; 06:01 has the
        // average "0" and stays without one.
        QTest::newRow("overseas future rows") << overseasAnswer << "hf_CL" << std::optional<QString>("2000-01-01")
                                              << IntradaySeries{"2026-12-15",
                                                                {point(0, "06:00", 70.10, 70.05, std::nullopt),
                                                                 point(1, "10:15", 70.4, 70.2, std::nullopt),
                                                                 point(2, "06:01", 70.3, std::nullopt, std::nullopt)}};
        // Object rows name no day, so here the quote day becomes the day of the series.
        QTest::newRow("objects") << objectAnswer << "sh600519" << std::optional<QString>("2026-12-16") << objectSeries;
        // An overseas symbol whose data is a plain list, without minLine_1d, is read by the object
        // layout and needs the quote day like a share.
        QTest::newRow("overseas falls back to objects")
            << objectAnswer << "hf_CL" << std::optional<QString>("2026-12-16") << objectSeries;
    }

    void everyLayoutParses()
    {
        QFETCH(QString, answer);
        QFETCH(QString, symbol);
        QFETCH(std::optional<QString>, quoteDay);
        QFETCH(IntradaySeries, expected);
        const IntradaySeries series = Orvel::parseIntraday(answer, Instrument{symbol, {}}, quoteDay);
        QCOMPARE(series, expected);
    }

    // Overseas rows hold other numbers between price and average, such as 5 and 6 in the first
    // row; they must not show up as volumes. The missing quote day does no harm, since the first
    // row dates the series.
    void overseasPointsNeverCarryAVolume()
    {
        QVERIFY(!Orvel::parseIntraday(overseasAnswer, Instrument{"hf_CL", {}}, std::nullopt).hasVolume());
    }

    // Three outcomes are kept apart: no bracketed part can be cut out of the text (unavailable),
    // the part is not valid JSON ("json"), or it is valid but yields no day or no usable row
    // (none).
    void failuresCarryTheirMessages_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<std::optional<QString>>("quoteDay");
        QTest::addColumn<QString>("message");
        const std::optional<QString> day("2026-12-16");
        const QString none = "暂无有效分时数据";
        const QString unavailable = "分时数据暂不可用";

        QTest::newRow("no envelope") << "var _market=null;" << "sh600519" << day << unavailable;
        // Both braces are there but in the wrong order, so a cut from the first to the second
        // would have a negative length.
        QTest::newRow("close before open") << "}x{" << "sh600519" << day << unavailable;
        QTest::newRow("close only before open") << "]([[\"09:00\",1,1,1" << "nf_RB2601" << day << unavailable;
        QTest::newRow("open without close") << "var _market=([[\"09:00\",1" << "nf_RB2601" << day << unavailable;
        // The envelope is complete here, so the failure must come from the JSON inside it.
        QTest::newRow("invalid JSON") << "({\"result\":})" << "sh600519" << day << "json";
        // The day belongs in element 6, so a first row needs seven elements. The valid quote day
        // passed along does not stand in for a missing one.
        QTest::newRow("first row of six elements")
            << "([[\"09:00\",\"1\",\"1\",\"1\",\"\",\"\"]])" << "nf_RB2601" << day << none;
        QTest::newRow("day element no text") << "([[\"09:00\",1,1,1,0,0,20261216]])" << "nf_RB2601" << day << none;
        QTest::newRow("domestic without rows") << "([])" << "nf_RB2601" << day << none;
        // The first row is good by itself; a single element that is not an array refuses the whole
        // answer.
        QTest::newRow("domestic rows not all arrays") << "([[\"09:00\",1,1,1,0,0,\"2026-12-16\"],1])" << "nf_RB2601"
                                                      << day << none;
        // The same rows parse with a quote day in everyLayoutParses, so only the missing day can
        // cause this failure.
        QTest::newRow("share without quote day") << objectAnswer << "sh600519" << std::optional<QString>() << none;
        QTest::newRow("quote day of another shape") << objectAnswer << "sh600519" << std::optional<QString>("2026-12-6")
                                                    << none;
        // A pattern ending in $ would accept this, because $ also matches just before a final line
        // end.
        QTest::newRow("quote day with a line end") << objectAnswer << "sh600519"
                                                   << std::optional<QString>("2026-12-16\n") << none;
        // The rows themselves are good but lie beside, not under, "result".
        QTest::newRow("no result") << "({\"data\":[{\"m\":\"09:30\",\"p\":1}]})" << "sh600519" << day << none;
        QTest::newRow("data of another kind") << "({\"result\":{\"data\":\"x\"}})" << "sh600519" << day << none;
        QTest::newRow("data with a non-object")
            << "({\"result\":{\"data\":[{\"m\":\"09:30\",\"p\":1},2]}})" << "sh600519" << day << none;
        QTest::newRow("overseas without rows")
            << "({\"result\":{\"data\":{\"minLine_1d\":[]}}})" << "hf_CL" << day << none;
        QTest::newRow("overseas day no text")
            << "({\"result\":{\"data\":{\"minLine_1d\":[[1,2,3,4,\"06:00\",1,0,0,1]]}}})" << "hf_CL" << day << none;
        // Eight elements end at index 7, while the first row's average is read at index 8.
        QTest::newRow("overseas first row too short")
            << "({\"result\":{\"data\":{\"minLine_1d\":[[\"2026-12-16\",2,3,4,\"06:00\",1,0,0]]}}})" << "hf_CL" << day
            << none;
        // Price 0 and the one-digit hour each rule out a row, which leaves no point at all.
        QTest::newRow("no valid row") << "({\"result\":{\"data\":[{\"m\":\"09:30\",\"p\":0},{\"m\":\"9:31\",\"p\":1}]}})"
                                      << "sh600519" << day << none;
    }

    void failuresCarryTheirMessages()
    {
        QFETCH(QString, answer);
        QFETCH(QString, symbol);
        QFETCH(std::optional<QString>, quoteDay);
        QFETCH(QString, message);
        QCOMPARE(parseFailure(answer, symbol, quoteDay), message);
    }

    // Every prefix of every layout, and random text, ends in a series or a reported failure.
    void noInputCrashesTheParser()
    {
        const QList<std::pair<QString, QString>> cases{
            {domesticAnswer, "nf_RB2601"}, {overseasAnswer, "hf_CL"}, {objectAnswer, "sh600519"}};
        const QStringList symbols{"nf_RB2601", "hf_CL", "sh600519"};
        // QFAIL returns from the lambda only: the test counts as failed, but the loops go on and
        // can report further texts.
        auto check = [&](const QString &text, const QString &symbol) {
            // A valid day is passed so that share texts are not turned away merely for lacking
            // one.
            const QString failure = parseFailure(text, symbol, QStringLiteral("2026-12-16"));
            if (failure == "other")
                QFAIL(qPrintable("unexpected error for " + text));
        };
        for (const auto &[answer, symbol] : cases)
            for (const QString &cut : everyCut(answer))
                check(cut, symbol);

        // Besides punctuation, the tokens hold the keys, a time and a day the layouts look for, so
        // that some texts get past the first checks. The last one is the JSON escape written out,
        // not a null character.
        const QStringList tokens{"[", "]", "{", "}", ",", ":", "\"", "\"m\"", "\"p\"", "\"data\"", "\"result\"",
                                 "\"minLine_1d\"", "\"09:30\"", "\"2026-12-16\"", "1", "-2.5", "null", "true", "\\u0000"};
        // The global generator gives different texts on each run, so the text printed by check is
        // the only way to repeat a failure.
        for (const QString &text : randomTokenTexts(*QRandomGenerator::global(), 3000, tokens))
            for (const QString &symbol : symbols)
                check(text, symbol);
    }

    // ---- downloads -----------------------------------------------------------------

    void futuresAndSharesAskTheirMinuteLine_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("day");
        // Futures lose their market prefix in the query (nf_RB2601 becomes RB2601), while a share
        // keeps its "sh".
        QTest::newRow("domestic future") << "nf_RB2601" << domesticPath << "symbol=RB2601" << domesticAnswer
                                         << "2026-12-16";
        // The callback travels in the query here, not in the path. The expected day is the
        // answer's own, although the test passes 2026-12-16.
        QTest::newRow("overseas future") << "hf_CL" << overseasPath << "symbol=CL&callback=var%20_market="
                                         << overseasAnswer << "2026-12-15";
        QTest::newRow("share with quote day") << "sh600519" << sharePath << "symbol=sh600519" << objectAnswer
                                              << "2026-12-16";
    }

    void futuresAndSharesAskTheirMinuteLine()
    {
        QFETCH(QString, symbol);
        QFETCH(QString, path);
        QFETCH(QString, query);
        QFETCH(QString, answer);
        QFETCH(QString, day);
        service->route(path, {200, answer.toUtf8(), {}, 0});
        const auto outcome = load(symbol, QStringLiteral("2026-12-16"));
        // Must precede the lines below, which dereference the value; on failure it prints the
        // error's text.
        QVERIFY2(outcome.value, qPrintable(failureText(outcome.error)));
        QCOMPARE(outcome.value->day, day);
        QCOMPARE(outcome.value->points.size(), 3);
        // With a quote day at hand even a share sends a single request and skips its quote.
        QCOMPARE(service->requests().size(), 1);
        QCOMPARE(service->requests().at(0).path, path);
        QCOMPARE(service->requests().at(0).query, query);
    }

    void aShareWithoutQuoteDayTakesItFromItsQuote_data()
    {
        QTest::addColumn<QString>("quotes");
        // Holds the expected day or, for a load that fails, the expected message.
        QTest::addColumn<QString>("result");
        QTest::newRow("own quote") << quoteLine("sh600519") << "2026-12-15";
        // The minute line is still asked, but nothing dates it.
        QTest::newRow("another symbol's quote only") << quoteLine("sh600000") << "暂无有效分时数据";
    }

    // Without a quote day the two requests run one after the other, quote first, and the order
    // recorded by the service is part of the check.
    void aShareWithoutQuoteDayTakesItFromItsQuote()
    {
        QFETCH(QString, quotes);
        QFETCH(QString, result);
        service->route(shareQuotePath, {200, quotes.toUtf8(), {}, 0});
        service->route(sharePath, {200, objectAnswer.toUtf8(), {}, 0});
        const auto outcome = load("sh600519");
        QCOMPARE(outcome.value ? outcome.value->day : failureText(outcome.error), result);
        QCOMPARE(service->requests().size(), 2);
        QCOMPARE(service->requests().at(0).path, shareQuotePath);
        QCOMPARE(service->requests().at(1).path, sharePath);
        QCOMPARE(service->requests().at(1).query, QString("symbol=sh600519"));
    }

    // The minute line is routed with a good answer, so the single recorded request shows that the
    // load stops at the failed quote and never asks for it.
    void aFailedQuoteRequestFailsTheLoad()
    {
        service->route(shareQuotePath, {500, "down", {}, 0});
        service->route(sharePath, {200, objectAnswer.toUtf8(), {}, 0});
        QCOMPARE(failureText(load("sh600519").error), QString("request failure"));
        QCOMPARE(service->requests().size(), 1);
    }

    void failuresOfTheMinuteLinePassThrough_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::newRow("HTTP failure") << "nf_RB2601" << 503 << QByteArray("x") << "request failure";
        QTest::newRow("no envelope") << "nf_RB2601" << 200 << QByteArray("null") << "分时数据暂不可用";
        // The byte ff can occur in neither UTF-8 nor GB18030. The braces around it show that
        // decoding fails before the envelope or its JSON is looked at.
        QTest::newRow("undecodable body") << "hf_CL" << 200 << QByteArray("{\xff\xfe\xff}") << "行情字符解码失败";
        // The body would parse, so the symbol alone is at fault; the same holds for the next row,
        // where "?" would start a query.
        QTest::newRow("unsafe symbol") << "nf_RB/../x" << 200 << domesticAnswer.toUtf8() << "无效行情地址";
        QTest::newRow("unsafe share symbol") << "sh600519?x" << 200 << objectAnswer.toUtf8() << "无效行情地址";
    }

    void failuresOfTheMinuteLinePassThrough()
    {
        QFETCH(QString, symbol);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        // Answers whatever path is asked, since the path depends on the row's symbol.
        service->setFallback([&](const FakeQuoteService::Request &) {
            return FakeQuoteService::Response{status, body, {}, 0};
        });
        QCOMPARE(failureText(load(symbol).error), message);
        // A refused symbol has to fail before anything is sent. For the share this includes the
        // quote request that would come first.
        if (message == "无效行情地址")
            QVERIFY(service->requests().isEmpty());
    }

    void cancellingEndsTheLoad()
    {
        // The two-second delay keeps the quote pending when the cancel arrives.
        service->route(shareQuotePath, {200, quoteLine("sh600519").toUtf8(), {}, 2000});
        CancelSource source;
        // Cancelling on the service's signal, not after a fixed wait, makes sure the request has
        // really gone out.
        connect(&*service, &FakeQuoteService::requested, this, [&] { source.cancel(); });
        const auto outcome = load("sh600519", std::nullopt, source.token());
        QVERIFY(outcome.cancelled());
        // No minute line is asked for after the cancel.
        QCOMPARE(service->requests().size(), 1);
    }

    // Expected series come from each feed's own parser, so these rows check the choice of feed,
    // symbol and day but not the parsing itself. For the US rows last() picks December 15, the
    // later of the two days in usAnswer.
    void foreignMarketsComeFromTheirFeeds_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<IntradaySeries>("expected");
        QTest::newRow("Hong Kong") << "rt_hk00700" << hkPath << "symbol=00700" << hkAnswer
                                   << HKStocks::parseIntraday(hkAnswer, "2026-12-16");
        QTest::newRow("US stock") << "gb_aapl" << usPath << "symbol=AAPL&day=5" << usAnswer
                                  << Orvel::parseUSIndexIntraday(usAnswer, std::nullopt, true).last();
        // An index goes out with a leading dot, .IXIC, where a stock is just its upper-case code,
        // AAPL.
        QTest::newRow("US index") << "gb_ixic" << usPath << "symbol=.IXIC&day=5" << usAnswer
                                  << Orvel::parseUSIndexIntraday(usAnswer, std::nullopt, false).last();
    }

    // Their own days stand; the caller's quote day is not used.
    void foreignMarketsComeFromTheirFeeds()
    {
        QFETCH(QString, symbol);
        QFETCH(QString, path);
        QFETCH(QString, query);
        QFETCH(QString, answer);
        QFETCH(IntradaySeries, expected);
        service->route("/list=rt_hk00700", {200, hkQuote.toUtf8(), {}, 0});
        service->route(path, {200, answer.toUtf8(), {}, 0});
        const auto outcome = load(symbol, QStringLiteral("2000-01-01"));
        QVERIFY2(outcome.value, qPrintable(failureText(outcome.error)));
        QCOMPARE(*outcome.value, expected);
        // Searches for the path instead of taking the first request, because a Hong Kong load may
        // ask for the quote as well.
        const auto sent = std::find_if(service->requests().cbegin(), service->requests().cend(),
                                       [&](const FakeQuoteService::Request &r) { return r.path == path; });
        QVERIFY(sent != service->requests().cend());
        QCOMPARE(sent->query, query);
    }

    // The symbol gb_nxtq goes to the Yahoo chart path, where %5E is the encoded "^". Of the days
    // in the body only the last is returned, and one request is enough.
    void theYahooIndexShowsItsLatestDay()
    {
        const QByteArray body = fixture("yahoo/intraday-5d.json");
        service->route("/v8/finance/chart/%5ENXTQ", {200, body, {}, 0});
        const auto outcome = load("gb_nxtq", QStringLiteral("2000-01-01"));
        QVERIFY2(outcome.value, qPrintable(failureText(outcome.error)));
        QCOMPARE(*outcome.value, YahooIndex::parseIntraday(body).last());
        QCOMPARE(service->requests().size(), 1);
    }
};

// Runs without a GUI, on a QCoreApplication. The class with Q_OBJECT is defined in this .cpp, so
// its moc output has to be included after it.
QTEST_GUILESS_MAIN(TestOrvelIntraday)
#include "tst_orvelintraday.moc"
