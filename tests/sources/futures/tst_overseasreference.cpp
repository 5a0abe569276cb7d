/*
 * Checks how one closing price per day is chosen, read and stored for an overseas futures symbol,
 * measured at the domestic close of 15:00:00. The choosing, parsing and cache tests call their
 * functions directly with fixed texts, so they need no traffic. The load tests run against a local
 * HTTP service that answers set paths and records the requests. Those records show the path
 * through a load: the minute line is asked for first, and five-minute bars follow when it gives no
 * usable close. A cancelled load or a refused symbol must stop short of that second step.
 */
#include "Awaited.h"
#include "ParserRobustness.h"
#include "QuoteServiceFixture.h"
#include "market/quotes/MarketError.h"
#include "platform/JsonFields.h"
#include "sources/futures/OverseasReference.h"
#include "sources/futures/OverseasReferenceCache.h"
#include "sources/gate/OrvelRequestFailure.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTest>
#include <cmath>
#include <limits>

using References = QList<OverseasReference>;
using Answer = std::optional<OverseasReference>;

namespace {

const QString minutePath = QStringLiteral("/futures/api/openapi.php/GlobalFuturesService.getGlobalFuturesMinLine");
// The tests load "hf_CL" and expect "symbol=CL", so the prefix must be gone by the time the
// address is built. The blank stays as %20 because the query is compared in its encoded form.
const QString minuteQuery = QStringLiteral("symbol=CL&callback=var%20_market=");
const QString barsPath = QStringLiteral("/ft/api/jsonp.php/var%20_market=/GlobalService.getMink");
const QString barsQuery = QStringLiteral("symbol=CL&type=5");

// A minute-line answer as the service wraps it, with the rows given as JSON.
QString minuteLine(const QByteArray &rows)
{
    // The text around the braces is not JSON: a comment, an assignment and a closing bracket. The
    // parser therefore has to cut out the object before it can decode anything.
    return QStringLiteral("/*<script>*/var _market=({\"result\":{\"status\":{\"code\":0},\"data\":{\"minLine_1d\":")
           + QString::fromUtf8(rows) + QStringLiteral("}}});");
}

// The first row: header fields, then the price at 5 and the time at 9.
const QByteArray firstRow = R"(["CL","WTI","2024-06-20","x","y","81.20","z","w","v","2024-06-20 06:00:00"])";

QByteArray fiveMinuteBars(const QByteArray &close)
{
    // The 14:55 bar closes at 81.5 and is there as a trap. The tests put 81.55 into the 15:00 bar,
    // so taking the wrong bar changes the result.
    return "var _market=([{\"d\":\"2024-06-20 14:55:00\",\"o\":\"81\",\"h\":\"82\",\"l\":\"80\",\"c\":\"81.5\",\"v\":\"3\"},"
           "{\"d\":\"2024-06-20 15:00:00\",\"o\":\"81\",\"h\":\"82\",\"l\":\"80\",\"c\":\""
           + close + "\",\"v\":\"4\"}]);";
}

Candle bar(const QString &time, double close)
{
    // All four prices are the same, so bars built here differ in nothing but time and close.
    return Candle{time, close, close, close, close, 1, std::nullopt};
}

} // namespace

// Qt Test calls init and cleanup around each data row, so every row starts with a fresh service
// and an empty request list.
class TestOverseasReference : public QObject
{
    Q_OBJECT

    std::optional<QuoteServiceFixture> service;

    Outcome<std::optional<OverseasReference>> load(const QString &symbol, CancelToken token = {})
    {
        // The day is fixed, so an answer counts only if it holds a row or bar stamped 2024-06-20
        // 15:00:00. A result has two layers: the outer optional says that the load finished, the
        // inner one whether it found a reference.
        return awaited(OverseasReference::load({symbol, QStringLiteral("原油")}, QStringLiteral("2024-06-20"),
                                               std::move(token)));
    }

    void answerMinuteLine(int status, const QString &body)
    {
        // The last member is the delay of the answer. 0 sends it at once, while the cancellation
        // test uses neverMs.
        service->route(minutePath, {status, body.toUtf8(), {}, 0});
    }

private slots:
    void init()
    {
        // The two sources have separate host settings and both must lead to the local service. The
        // second is set with a closing slash, and barsPath with its single leading slash shows
        // that the two are joined without doubling it.
        service.emplace({"overseasMinuteHost"});
        service->pointHost("futuresDataHost", service->baseUrl() + "/");
    }

    void cleanup() { service.reset(); }

    void latestDomesticCloseCountsADayFromItsOwnClose_data()
    {
        QTest::addColumn<QStringList>("days");
        QTest::addColumn<QString>("asOf");
        QTest::addColumn<QString>("expected");
        const QStringList days{"2024-06-18", "2024-06-19", "2024-06-20"};
        // A day counts once the time reaches its own 15:00:00. One second earlier, at 14:59:59 on
        // the 20th, the 19th is still the latest close.
        QTest::newRow("a second before the close") << days << "2024-06-20 14:59:59" << "2024-06-19";
        QTest::newRow("at the close") << days << "2024-06-20 15:00:00" << "2024-06-20";
        QTest::newRow("before every day") << days << "2024-06-18 09:00:00" << "";
        // The list is unsorted and holds the 20th twice. The greatest closed day must win, not the
        // last one in the list, which is the 19th.
        QTest::newRow("order and repetition do not matter")
            << QStringList{"2024-06-20", "2024-06-18", "2024-06-20", "2024-06-19"} << "2024-06-21 08:00:00"
            << "2024-06-20";
        QTest::newRow("no days") << QStringList() << "2024-06-21 08:00:00" << "";
    }

    void latestDomesticCloseCountsADayFromItsOwnClose()
    {
        QFETCH(QStringList, days);
        QFETCH(QString, asOf);
        QFETCH(QString, expected);
        const auto latest = OverseasReference::latestDomesticClose(days, asOf);
        QCOMPARE(latest.value_or(QString()), expected);
        // An empty expected text means no day. The first comparison alone would also pass for a
        // present but empty string, so presence is compared as well.
        QCOMPARE(latest.has_value(), !expected.isEmpty());
    }

    void activeTakesTheTargetDayOnlyFromOneMinuteAfterTheClose_data()
    {
        QTest::addColumn<References>("references");
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("quoteStamp");
        QTest::addColumn<QString>("expectedDay");
        const OverseasReference day19{"2024-06-19", 2330.5};
        const OverseasReference day20{"2024-06-20", 2341.0};
        // The newer day stands first, so a choice of the 19th in the rows below cannot come from
        // merely taking the first entry.
        const References both{day20, day19};
        // The target day is the 20th. At 15:00:30 its close has passed but the extra minute has
        // not, so the 19th is still used. The next row moves the clock to 15:01:00 and the 20th
        // takes over.
        QTest::newRow("half a minute after the close") << both << "2024-06-20 15:00:30" << "2024-06-20 15:00:30"
                                                       << "2024-06-19";
        QTest::newRow("at 15:01") << both << "2024-06-20 15:01:00" << "2024-06-20 15:00:30" << "2024-06-20";
        // The quote's own time is a second bound. At 15:30 the wait is over, but a quote from
        // 14:58:00 precedes the 20th's close and must be measured against the 19th.
        QTest::newRow("a quote older than the close") << both << "2024-06-20 15:30:00" << "2024-06-20 14:58:00"
                                                      << "2024-06-19";
        // The quote is from 14:00 on the 19th, an hour before the oldest close in the list, so
        // nothing fits.
        QTest::newRow("a quote older than every close") << both << "2024-06-20 15:30:00" << "2024-06-19 14:00:00"
                                                        << "";
        // Days after the target are left out even when clock and quote are both past their close.
        QTest::newRow("a day after the target") << References{day19, {"2024-06-21", 2350}} << "2024-06-22 09:00:00"
                                                << "2024-06-22 09:00:00" << "2024-06-19";
        // An unusable price, zero here and NaN in the next row, removes that one day from the
        // choice. The search goes on to the 19th and does not end with nothing.
        QTest::newRow("price 0") << References{day19, {"2024-06-20", 0}} << "2024-06-20 16:00:00"
                                 << "2024-06-20 16:00:00" << "2024-06-19";
        QTest::newRow("price NaN") << References{day19, {"2024-06-20", std::numeric_limits<double>::quiet_NaN()}}
                                   << "2024-06-20 16:00:00" << "2024-06-20 16:00:00" << "2024-06-19";
        QTest::newRow("earlier days need no wait") << References{day19} << "2024-06-20 09:00:00"
                                                   << "2024-06-20 09:00:00" << "2024-06-19";
        QTest::newRow("none") << References() << "2024-06-20 16:00:00" << "2024-06-20 16:00:00" << "";
    }

    void activeTakesTheTargetDayOnlyFromOneMinuteAfterTheClose()
    {
        QFETCH(References, references);
        QFETCH(QString, now);
        QFETCH(QString, quoteStamp);
        QFETCH(QString, expectedDay);
        const auto chosen = OverseasReference::active(references, "2024-06-20", now, quoteStamp);
        QCOMPARE(chosen ? chosen->day : QString(), expectedDay);
        // The comparison covers the whole reference, so the chosen day must come with its own
        // price from the list.
        if (chosen)
            QVERIFY(references.contains(*chosen));
    }

    void activeTakesTheFirstOfOneDay()
    {
        // With two entries for one day the earlier one wins: the result carries price 1, not 2.
        const References twice{{"2024-06-19", 1}, {"2024-06-19", 2}};
        QCOMPARE(OverseasReference::active(twice, "2024-06-20", "2024-06-20 16:00:00", "2024-06-20 16:00:00"),
                 Answer(OverseasReference{"2024-06-19", 1}));
        const OverseasReference reference{"2024-06-19", 1};
        // The stamp is the day followed by the fixed close time. In this form text order is the
        // same as time order.
        QCOMPARE(reference.stamp(), QString("2024-06-19 15:00:00"));
    }

    void parseMinuteFindsTheCloseRow_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("price");
        // Both rows carry the close time, and the first one wins: 81.20 is taken and 99 is not.
        // The first row has its own layout, so its price must not be looked up at index 1, where
        // "WTI" stands.
        QTest::newRow("first row is the close: index 5")
            << minuteLine(R"([["CL","WTI","d","x","y","81.20","z","w","v","2024-06-20 15:00:00"],["99","x","x","x","x","2024-06-20 15:00:00"]])")
            << 81.2;
        // Prices may be JSON text, as "81.5", or JSON numbers, as 81.75. The 14:59 row has a valid
        // price and is passed over for its time alone.
        QTest::newRow("later row: index 1")
            << minuteLine("[" + firstRow + R"(,["14:59","81.5","","","","2024-06-20 14:59:00"],["15:00",81.75,"","","","2024-06-20 15:00:00"]])")
            << 81.75;
        QTest::newRow("empty price skipped, later row taken")
            << minuteLine("[" + firstRow + R"(,["t","",1,1,1,"2024-06-20 15:00:00"],["t","82.5",1,1,1,"2024-06-20 15:00:00"]])")
            << 82.5;
        // A row at the close with an unusable price does not end the search. "0" is no price and "
        // 83" is not trimmed, so the third candidate gives 83.5.
        QTest::newRow("zero and padded prices skipped")
            << minuteLine("[" + firstRow + R"(,["t","0",1,1,1,"2024-06-20 15:00:00"],["t"," 83",1,1,1,"2024-06-20 15:00:00"],["t","83.5",1,1,1,"2024-06-20 15:00:00"]])")
            << 83.5;
        // The row with 84 has five fields, which puts its time at index 4. Later rows are read at
        // index 5, so it is passed over.
        QTest::newRow("short rows ignored")
            << minuteLine("[" + firstRow + R"(,["t","84",1,1,"2024-06-20 15:00:00"],["t","84.5",1,1,1,"2024-06-20 15:00:00"]])")
            << 84.5;
        // The first row is held to its own layout. With six fields it has no index 9, so 85 is not
        // taken although the row would do in any later place.
        QTest::newRow("short first row ignored")
            << minuteLine(R"([["t","85",1,1,1,"2024-06-20 15:00:00"],["t","85.5",1,1,1,"2024-06-20 15:00:00"]])") << 85.5;
        QTest::newRow("another day's close") << minuteLine("[" + firstRow + R"(,["t","86",1,1,1,"2024-06-19 15:00:00"]])")
                                             << 0.0;
        // The time must be equal as a whole. One blank at the end is enough to miss.
        QTest::newRow("a time that only begins with the close")
            << minuteLine("[" + firstRow + R"(,["t","86",1,1,1,"2024-06-20 15:00:00 "]])") << 0.0;
        // Text without an object to cut out gives no reference and throws nothing, even where it
        // is valid JSON as here.
        QTest::newRow("no braces") << QStringLiteral("[1,2]") << 0.0;
        QTest::newRow("braces reversed") << QStringLiteral("} x {") << 0.0;
        QTest::newRow("no minute line") << QStringLiteral(R"({"result":{"data":{}}})") << 0.0;
        QTest::newRow("minute line of another type") << QStringLiteral(R"({"result":{"data":{"minLine_1d":"x"}}})")
                                                     << 0.0;
        // One row of another type voids the whole minute line. The row with 87 would match by
        // itself, yet the result is none.
        QTest::newRow("a row that is no array")
            << minuteLine(R"([{"a":1},["t","87",1,1,1,"2024-06-20 15:00:00"]])") << 0.0;
    }

    void parseMinuteFindsTheCloseRow()
    {
        QFETCH(QString, text);
        QFETCH(double, price);
        // Price 0 in the table stands for no reference, as 0 can never be a valid price here.
        const Answer expected = price > 0 ? Answer(OverseasReference{"2024-06-20", price}) : std::nullopt;
        QCOMPARE(OverseasReference::parseMinute(text, "2024-06-20"), expected);
    }

    void parseMinuteThrowsOnlyOnAJsonSyntaxError()
    {
        // The braces are in order, so the object is cut out, but "result" has no value. This must
        // throw, unlike a well-formed object that merely lacks the minute line.
        QVERIFY_THROWS_EXCEPTION(JsonDecodeError, OverseasReference::parseMinute("var x=({\"result\":});", "2024-06-20"));
    }

    void fromBarsTakesOnlyTheFirstCloseBar_data()
    {
        QTest::addColumn<QList<Candle>>("bars");
        QTest::addColumn<double>("price");
        QTest::newRow("close bar") << QList<Candle>{bar("2024-06-20 14:55:00", 1), bar("2024-06-20 15:00:00", 2331.5)}
                                   << 2331.5;
        // The first bar at the close decides. Its zero price gives no reference and the good bar
        // behind it is not consulted, whereas parseMinute goes on past unusable prices.
        QTest::newRow("zero close, repeated later")
            << QList<Candle>{bar("2024-06-20 15:00:00", 0), bar("2024-06-20 15:00:00", 2331.5)} << 0.0;
        QTest::newRow("infinite close") << QList<Candle>{bar("2024-06-20 15:00:00", qInf())} << 0.0;
        // Neither a later bar nor a bare date equals the close stamp, so there is no nearest
        // match.
        QTest::newRow("no close bar") << QList<Candle>{bar("2024-06-20 15:05:00", 1), bar("2024-06-20", 2)} << 0.0;
    }

    void fromBarsTakesOnlyTheFirstCloseBar()
    {
        QFETCH(QList<Candle>, bars);
        QFETCH(double, price);
        const Answer expected = price > 0 ? Answer(OverseasReference{"2024-06-20", price}) : std::nullopt;
        QCOMPARE(OverseasReference::fromBars(bars, "2024-06-20"), expected);
    }

    void cacheJsonRoundTrips()
    {
        OverseasReferenceCache cache;
        // An empty cache still writes both keys. It has to, because fromJson refuses an object
        // that lacks either one.
        QCOMPARE(cache.toJson(), QJsonObject({{"domesticDays", QJsonArray()}, {"prices", QJsonObject()}}));
        // The days are stored newest first on purpose: the list must come back in the order it
        // had, not sorted.
        cache.domesticDays = {"2024-06-19", "2024-06-18"};
        // Prices are keyed by symbol and then by day, and the reference repeats the day inside.
        // Both must name the same day.
        cache.prices["hf_CL"]["2024-06-19"] = {"2024-06-19", 81.25};
        cache.prices["hf_GC"]["2024-06-18"] = {"2024-06-18", 2330.5};
        cache.prices["hf_GC"]["2024-06-19"] = {"2024-06-19", 2341};
        const QJsonObject json = cache.toJson();
        QCOMPARE(json.value("prices")["hf_GC"]["2024-06-18"].toObject(),
                 QJsonObject({{"day", "2024-06-18"}, {"price", 2330.5}}));
        QCOMPARE(json.value("domesticDays").toArray(), QJsonArray({"2024-06-19", "2024-06-18"}));
        // Going through bytes checks the stored form and not just the object in memory. A whole
        // number such as 2341 must come back as an equal price.
        const QByteArray stored = QJsonDocument(json).toJson(QJsonDocument::Compact);
        QCOMPARE(OverseasReferenceCache::fromJson(QJsonDocument::fromJson(stored).object()), cache);
    }

    void aFaultAnywhereFailsTheWholeCache_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("no domesticDays") << QByteArray(R"({"prices":{}})");
        QTest::newRow("no prices") << QByteArray(R"({"domesticDays":[]})");
        // Reading is strict about types: a number is not turned into a day text, and below a price
        // given as text is refused, although the minute line accepts such prices.
        QTest::newRow("a day that is no text") << QByteArray(R"({"domesticDays":[20240619],"prices":{}})");
        QTest::newRow("symbol of another type") << QByteArray(R"({"domesticDays":[],"prices":{"hf_CL":[]}})");
        QTest::newRow("reference of another type") << QByteArray(R"({"domesticDays":[],"prices":{"hf_CL":{"2024-06-19":1}}})");
        QTest::newRow("reference without price")
            << QByteArray(R"({"domesticDays":[],"prices":{"hf_CL":{"2024-06-19":{"day":"2024-06-19"}}}})");
        QTest::newRow("price as text")
            << QByteArray(R"({"domesticDays":[],"prices":{"hf_CL":{"2024-06-19":{"day":"2024-06-19","price":"1"}}}})");
    }

    void aFaultAnywhereFailsTheWholeCache()
    {
        QFETCH(QByteArray, json);
        // The fault must surface as an exception, so a caller never receives a cache that was
        // filled halfway.
        QVERIFY_THROWS_EXCEPTION(JsonDecodeError,
                                 OverseasReferenceCache::fromJson(QJsonDocument::fromJson(json).object()));
    }

    void loadTakesTheMinuteLineWhenItHasTheClose()
    {
        answerMinuteLine(200, minuteLine("[" + firstRow + R"(,["t","81.9",1,1,1,"2024-06-20 15:00:00"]])"));
        const auto outcome = load("hf_CL");
        QCOMPARE(outcome.value, std::optional<Answer>(OverseasReference{"2024-06-20", 81.9}));
        // No route is set for the bars, and the count of 1 shows that a usable close in the minute
        // line ends the load there.
        QCOMPARE(service->requests().size(), 1);
        QCOMPARE(service->requests()[0].path, minutePath);
        QCOMPARE(service->requests()[0].query, minuteQuery);
    }

    void loadFallsBackToFiveMinuteBars_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("minuteAnswer");
        QTest::addColumn<QByteArray>("close");
        QTest::addColumn<double>("price");
        const QString noClose = minuteLine("[" + firstRow + "]");
        // The minute line is valid but its one row is from 06:00, so the load must go on to the
        // bars.
        QTest::newRow("no close row") << 200 << noClose << QByteArray("81.55") << 81.55;
        QTest::newRow("service failure") << 500 << noClose << QByteArray("81.55") << 81.55;
        QTest::newRow("JSON syntax error") << 200 << QStringLiteral("var _market=({\"result\":);") << QByteArray("81.55")
                                           << 81.55;
        QTest::newRow("no braces") << 200 << QStringLiteral("var _market=null;") << QByteArray("81.55") << 81.55;
        // Neither source has a usable close. The load still finishes, with an empty reference
        // instead of an error.
        QTest::newRow("bars without a usable close") << 200 << noClose << QByteArray("--") << 0.0;
    }

    void loadFallsBackToFiveMinuteBars()
    {
        QFETCH(int, status);
        QFETCH(QString, minuteAnswer);
        QFETCH(QByteArray, close);
        QFETCH(double, price);
        answerMinuteLine(status, minuteAnswer);
        service->route(barsPath, {200, fiveMinuteBars(close), {}, 0});
        const auto outcome = load("hf_CL");
        // This must hold before the value is read below. It also shows that a failure of the first
        // request, such as status 500, is not passed on when the second one answers.
        QVERIFY(outcome.value);
        const Answer expected = price > 0 ? Answer(OverseasReference{"2024-06-20", price}) : std::nullopt;
        QCOMPARE(*outcome.value, expected);
        QCOMPARE(service->requests().size(), 2);
        QCOMPARE(service->requests()[1].path, barsPath);
        QCOMPARE(service->requests()[1].query, barsQuery);
    }

    void onlyTheFallbacksFailureReachesTheCaller()
    {
        answerMinuteLine(500, QString());
        // The two sources fail with different codes, so the 503 in the message tells which failure
        // was passed on.
        service->route(barsPath, {503, "busy", {}, 0});
        const auto outcome = load("hf_CL");
        const auto *failure = outcome.errorAs<OrvelRequestFailure>();
        QVERIFY(failure);
        QCOMPARE(failure->message, QString("Orvel行情服务暂不可用（503），自动重试"));
    }

    void cancellationEndsTheLoadWithoutFallback()
    {
        service->route(minutePath, {200, "{}", {}, FakeQuoteService::neverMs});
        // The bars would answer at once, so a fallback started by mistake would succeed and be
        // noticed.
        service->route(barsPath, {200, fiveMinuteBars("81.55"), {}, 0});
        CancelSource source;
        // Cancelled once the minute line is asked for, however long the request takes to arrive.
        connect(&*service, &FakeQuoteService::requested, this, [&] { source.cancel(); });
        QVERIFY(load("hf_CL", source.token()).cancelled());
        // The event loop runs a little longer to let a wrongly started second request arrive
        // before the count is taken.
        QTest::qWait(20);
        QCOMPARE(service->requests().size(), 1);
    }

    void aCodeThatMustNotStandInAnAddressSendsNothing()
    {
        // Put into the address unchecked, this symbol would add a parameter of its own to the
        // query. It must be refused before any request is sent, the fallback included.
        const auto outcome = load("hf_CL&x=1");
        QCOMPARE(outcome.errorAs<MarketError>()->message(), QString("无效行情地址"));
        QVERIFY(service->requests().isEmpty());
    }

    // Any text ends in a reference or in none, never in a crash.
    void noInputBreaksTheMinuteParse()
    {
        const QString whole = minuteLine("[" + firstRow + R"(,["15:00",81.75,"","","","2024-06-20 15:00:00"]])");
        QStringList inputs = everyCut(whole);
        // The fixed seed gives the same texts on every run, so a failing input can be found again.
        QRandomGenerator random(20240621);
        // The pieces are the parser's own keys, marks and close time, which lets random texts get
        // further than plain noise would.
        inputs += randomTokenTexts(random, 2000, {"[", "]", "{", "}", "\"", ",", ":", "15:00", "81.75", "result", "data",
                                                  "minLine_1d", "2024-06-20 15:00:00", "null"});
        for (const QString &input : inputs) {
            try {
                // The JSON error is the one exception allowed here. Any other type leaves the loop
                // and fails the test.
                OverseasReference::parseMinute(input, "2024-06-20");
            } catch (const JsonDecodeError &) {
            }
        }
    }
};

// The tests need an event loop for the HTTP traffic but no window system. The include after it
// brings in the meta-object code, which a Q_OBJECT class declared in a source file needs.
QTEST_GUILESS_MAIN(TestOverseasReference)
#include "tst_overseasreference.moc"
