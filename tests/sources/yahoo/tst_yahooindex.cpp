/*
 * Feeds YahooIndex with stored chart answers and with a fake quote service, and checks what its
 * parsers and loads make of them. The parser tests take a fixture, change one member through the
 * helpers below, and compare the parsed value or the message of the thrown error. The request
 * tests route an answer to the chart path, start a load, and then check the outcome together with
 * the requests the service received. A new service is built and the chart host pointed at it
 * before every test, so request counts and routes don't carry over. Where a test has rows, they
 * come from the function of the same name ending in _data.
 */
#include "Awaited.h"
#include "CandleBuilders.h"
#include "ErrorText.h"
#include "ParserRobustness.h"
#include "QuoteServiceFixture.h"
#include "TestData.h"
#include "market/quotes/MarketError.h"
#include "platform/JsonFields.h"
#include "sources/gate/OrvelRequestFailure.h"
#include "sources/gate/OrvelRequestGate.h"
#include "sources/yahoo/YahooIndex.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTest>
#include <QTimeZone>
#include <QTimer>
#include <cmath>
#include <functional>

using OptionalDouble = std::optional<double>;

namespace {

// The caret stays percent-encoded because the tests also compare this text with the path the
// service received.
const QString chartPath = QStringLiteral("/v8/finance/chart/%5ENXTQ");

// The answer with its first chart result changed by `edit`.
QByteArray edited(const QByteArray &body, const std::function<void(QJsonObject &)> &edit)
{
    // The body must hold at least one chart result, because entry 0 is replaced below and
    // assigning to it needs an existing element.
    QJsonObject top = QJsonDocument::fromJson(body).object();
    QJsonObject chart = top.value("chart").toObject();
    QJsonArray results = chart.value("result").toArray();
    QJsonObject result = results.at(0).toObject();
    edit(result);
    // Qt hands out JSON members as copies, so the changed result is written back level by level
    // from the inside out. Without these assignments the edit would touch only a local object.
    results[0] = result;
    chart["result"] = results;
    top["chart"] = chart;
    return QJsonDocument(top).toJson(QJsonDocument::Compact);
}

// An undefined value removes the member.
void put(QJsonObject &object, const QString &key, const QJsonValue &value)
{
    // A JSON null is not undefined: it is stored as null, so a test can tell a null member from a
    // missing one.
    if (value.isUndefined())
        object.remove(key);
    else
        object[key] = value;
}

// Changes one member of the result's meta object and returns new bytes, so calls can be chained to
// change several. If meta is absent it reads as an empty object, and the answer then gets a meta
// with just this key.
QByteArray withMeta(const QByteArray &body, const QString &key, const QJsonValue &value)
{
    return edited(body, [&](QJsonObject &result) {
        QJsonObject meta = result.value("meta").toObject();
        put(meta, key, value);
        result["meta"] = meta;
    });
}

// "timestamp" and "indicators" are members of the result, "quote" of the indicators,
// anything else an array of the first quote block.
QByteArray withMember(const QByteArray &body, const QString &key, const QJsonValue &value)
{
    return edited(body, [&](QJsonObject &result) {
        if (key == "timestamp" || key == "indicators") {
            put(result, key, value);
            return;
        }
        // The indicators are written back at the end for both remaining cases, whether the whole
        // quote list or one array inside its first block was changed.
        QJsonObject indicators = result.value("indicators").toObject();
        if (key == "quote") {
            put(indicators, key, value);
        } else {
            // This branch needs an existing first quote block, so a test that empties the quote
            // list can't change a price array afterwards.
            QJsonArray quotes = indicators.value("quote").toArray();
            QJsonObject quote = quotes.at(0).toObject();
            put(quote, key, value);
            quotes[0] = quote;
            indicators["quote"] = quotes;
        }
        result["indicators"] = indicators;
    });
}

// Unix seconds of a New York wall-clock time, with daylight saving applied by the zone: 2025-06-02
// 09:30 is 13:30 UTC and gives 1748871000, while 09:30 on 2025-01-06 is 14:30 UTC.
qint64 newYorkSeconds(const QString &stamp)
{
    // Parsing yields a time in the machine's own zone. Only its date and clock fields are reused,
    // so the result doesn't depend on where the test runs.
    const QDateTime time = QDateTime::fromString(stamp, "yyyy-MM-dd HH:mm");
    return QDateTime(time.date(), time.time(), QTimeZone("America/New_York")).toSecsSinceEpoch();
}

// The message of the MarketError that `parse` throws; a marker for anything else.
QString failure(const std::function<void()> &parse)
{
    // Normal completion also yields a text, so a data row can expect success by naming "no error".
    // Handlers are tried in order, so MarketError stands before the general one to keep its
    // message free of the prefix.
    try {
        parse();
    } catch (const MarketError &error) {
        return error.message();
    } catch (const std::exception &error) {
        return QStringLiteral("other error: ") + QString::fromUtf8(error.what());
    }
    return QStringLiteral("no error");
}

} // namespace

class TestYahooIndex : public QObject
{
    Q_OBJECT

    std::optional<QuoteServiceFixture> service;

private slots:
    // Every test starts from the feed's own gate as first use creates it.
    void init()
    {
        // The fixture has to exist first because the redirected host is its own base URL, and both
        // steps must precede a test's first load.
        service.emplace();
        service->pointHost("chartServiceHost", service->baseUrl() + "/");
    }

    // Qt Test calls this after a failed test too, so a broken test doesn't leave its service to
    // the next one.
    void cleanup() { service.reset(); }

    // ---- parsers -------------------------------------------------------------------

    void quoteTakesPriceFromTheMetaAndOpenFromTheFirstSessionMinute()
    {
        // The comparison covers the whole quote, so a field that isn't set here is expected to
        // keep its default.
        Quote expected;
        expected.symbol = "gb_nxtq";
        expected.name = "纳斯达克50";
        expected.last = 2105.5;
        expected.previous = 2090.25;
        expected.open = 2091; // the 09:30 bar; the 09:29 bar lies before the session
        expected.high = 2110.75;
        expected.low = 2088.5;
        expected.volume = 123456789;
        expected.stamp = "2025-06-03 04:00:00"; // 16:00 New York in Shanghai
        QCOMPARE(YahooIndex::parseQuote(fixture("yahoo/quote-1m.json")), expected);
    }

    void quoteWithoutDayRangeOrVolumeFallsBackToItsPrice()
    {
        // The loop removes all three members and the line after it puts the high back as a
        // boolean. High is thus tested with a wrong type, low and volume as missing. Both bounds
        // fall back to the last price, 2105.5, but the volume falls back to 0.
        QByteArray body = fixture("yahoo/quote-1m.json");
        for (const char *key : {"regularMarketDayHigh", "regularMarketDayLow", "regularMarketVolume"})
            body = withMeta(body, key, QJsonValue(QJsonValue::Undefined));
        body = withMeta(body, "regularMarketDayHigh", QJsonValue(true)); // a boolean is no number
        const Quote quote = YahooIndex::parseQuote(body);
        QCOMPARE(quote.high, 2105.5);
        QCOMPARE(quote.low, 2105.5);
        QCOMPARE(quote.volume, 0.0);
    }

    void quoteFailures_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("message");
        // Price, previous close and market time share this message, whether the member is absent,
        // of the wrong type or out of range.
        const QString missing = "Yahoo 纳斯达克50报价或昨收缺失";
        QTest::newRow("no price") << "regularMarketPrice" << QJsonValue(QJsonValue::Undefined) << missing;
        QTest::newRow("boolean price") << "regularMarketPrice" << QJsonValue(true) << missing;
        QTest::newRow("zero price") << "regularMarketPrice" << QJsonValue(0) << missing;
        QTest::newRow("previous as text") << "previousClose" << QJsonValue("2090.25") << missing;
        QTest::newRow("null previous") << "previousClose" << QJsonValue(QJsonValue::Null) << missing;
        QTest::newRow("no market time") << "regularMarketTime" << QJsonValue(QJsonValue::Undefined) << missing;
        QTest::newRow("negative market time") << "regularMarketTime" << QJsonValue(-1) << missing;
        // 1e300 is finite, yet far beyond a 64-bit integer, so it must be refused before it is
        // converted: an unchecked conversion would be undefined behaviour.
        QTest::newRow("market time past any date") << "regularMarketTime" << QJsonValue(1e300) << missing;
        // The fixture's minutes belong to 2025-06-02. Moving only the market time to the next day
        // leaves a usable price but no bar of that day, hence a different message from the rows
        // above.
        QTest::newRow("market time on a day without minutes")
            << "regularMarketTime" << QJsonValue(newYorkSeconds("2025-06-03 16:00")) << "Yahoo 纳斯达克50当日数据缺失";
        // 21:00 New York is already the next day in Shanghai, not in New York.
        QTest::newRow("evening market time keeps the New York day")
            << "regularMarketTime" << QJsonValue(newYorkSeconds("2025-06-02 21:00")) << "no error";
    }

    void quoteFailures()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QFETCH(QString, message);
        const QByteArray body = withMeta(fixture("yahoo/quote-1m.json"), key, value);
        QCOMPARE(failure([&] { YahooIndex::parseQuote(body); }), message);
    }

    void fiveMinuteBarsKeepTheSessionAndSkipBadBars()
    {
        // 09:25 and 16:00 lie outside the session; null open, zero low, high below the
        // close and a boolean open are skipped; null and negative volumes become 0.
        const QList<Candle> expected{bar("2025-06-02 09:35:00", 2091, 2093, 2090, 2092, 1000),
                                     bar("2025-06-02 09:55:00", 2095, 2097, 2094, 2096, 0),
                                     bar("2025-06-02 16:00:00", 2100, 2102, 2099, 2101, 0)};
        // Stamps are bar ends in New York time. The bar starting at 09:30 appears as 09:35, and
        // the 16:00 entry is the bar starting at 15:55, not the dropped one that starts at 16:00.
        QCOMPARE(YahooIndex::parseCandles(fixture("yahoo/candles-5m.json"), 5), expected);
    }

    void barsAreStampedWithTheirEnd_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("time"); // empty: dropped
        QTest::newRow("first 5 minutes") << 5 << "2025-06-02 09:30" << "2025-06-02 09:35:00";
        QTest::newRow("last 5 minutes") << 5 << "2025-06-02 15:55" << "2025-06-02 16:00:00";
        QTest::newRow("5 minutes before the open") << 5 << "2025-06-02 09:25" << "";
        // The session includes its opening minute but not its closing one as a start: 09:30 and
        // 15:55 are kept, 09:25 and 16:00 are not.
        QTest::newRow("5 minutes from the close") << 5 << "2025-06-02 16:00" << "";
        QTest::newRow("first 15 minutes") << 15 << "2025-06-02 09:30" << "2025-06-02 09:45:00";
        // 15:30 plus 60 minutes would be 16:30, so the end is capped at the close.
        QTest::newRow("last hour ends at the close") << 60 << "2025-06-02 15:30" << "2025-06-02 16:00:00";
        QTest::newRow("last minute") << 1 << "2025-06-02 15:59" << "2025-06-02 16:00:00";
        // In January 09:30 New York is 14:30 UTC, an hour later than in June, so a fixed offset
        // would put this bar outside the session or give it the wrong stamp.
        QTest::newRow("winter time") << 5 << "2025-01-06 09:30" << "2025-01-06 09:35:00";
    }

    void barsAreStampedWithTheirEnd()
    {
        QFETCH(int, minutes);
        QFETCH(QString, start);
        QFETCH(QString, time);
        // The timestamps and all five value arrays are cut to one entry so that they describe a
        // single bar. Equal prices of 100 keep high and low consistent, which leaves the start
        // time as the only possible reason to drop it.
        QByteArray body = withMember(fixture("yahoo/candles-5m.json"), "timestamp", QJsonArray{newYorkSeconds(start)});
        for (const char *key : {"open", "high", "low", "close", "volume"})
            body = withMember(body, key, QJsonArray{100});
        // With its only bar dropped the parser throws instead of returning an empty list.
        if (time.isEmpty()) {
            QCOMPARE(failure([&] { YahooIndex::parseCandles(body, minutes); }), QString("Yahoo 暂无有效纳斯达克50 K线"));
        } else {
            QCOMPARE(YahooIndex::parseCandles(body, minutes), QList<Candle>{bar(time, 100, 100, 100, 100, 100)});
        }
    }

    void dailyBarsCarryTheirNewYorkDate()
    {
        // The last bar comes at 22:00 New York, already the next day in UTC and Shanghai;
        // it replaces the earlier bar of its New York date.
        const QList<Candle> expected{bar("2025-06-02", 2080, 2095, 2075, 2090, 5000),
                                     bar("2025-06-03", 2090, 2100, 2085, 2098, 5100),
                                     bar("2025-06-04", 2098, 2110, 2095, 2106, 5300)};
        // Passing std::nullopt instead of a minute count asks for daily bars. Their stamps are
        // bare dates and the session limits don't apply, since the bar stamped at 22:00 is kept.
        QCOMPARE(YahooIndex::parseCandles(fixture("yahoo/candles-1d.json"), std::nullopt), expected);
    }

    void intradayGivesOneSeriesPerMarketDay()
    {
        // Each day holds 09:29, 09:30, 09:31 (null close), 12:00 (boolean close), 16:00 and
        // 16:01; one trailing stamp has no close at all.
        QList<IntradaySeries> expected;
        const QStringList days{"2025-06-02", "2025-06-03", "2025-06-04", "2025-06-05", "2025-06-06"};
        for (int n = 0; n < days.size(); ++n) {
            // The third day, n = 2, has base 2020 and so expects 2021 at 09:30 and 2022 at 16:00.
            // The leading 0 and 1 count the points that were kept, not their places in the answer.
            // Unlike the candles, the 16:00 stamp counts here.
            const double base = 2000 + 10 * n;
            expected.append({days[n], {{0, "09:30", base + 1, {}, {}}, {1, "16:00", base + 2, {}, {}}}});
        }
        QCOMPARE(YahooIndex::parseIntraday(fixture("yahoo/intraday-5d.json")), expected);
    }

    void intradayKeepsTheLatestPriceOfAMinute()
    {
        // The stamps 09:30:00 and 09:30:30 share a minute, so they give one point with index 0,
        // and the later price 2002 replaces 2001.
        const qint64 opening = newYorkSeconds("2025-06-02 09:30");
        QByteArray body = withMember(fixture("yahoo/intraday-5d.json"), "timestamp", QJsonArray{opening, opening + 30});
        body = withMember(body, "close", QJsonArray{2001, 2002});
        const QList<IntradaySeries> expected{{"2025-06-02", {{0, "09:30", 2002, {}, {}}}}};
        QCOMPARE(YahooIndex::parseIntraday(body), expected);
    }

    // One broken part of the chart result, as seen by each parser (the quote reads the
    // same bars as the 1-minute candles).
    void brokenChartData_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("candles");
        QTest::addColumn<QString>("intraday");
        // These two messages mean that the structure can't be read. A readable structure that
        // leaves no usable bar gives the "暂无有效" messages in the rows further down.
        const QString noCandles = "Yahoo 纳斯达克50 K线暂不可用";
        const QString noMinutes = "Yahoo 纳斯达克50分时暂不可用";
        const QJsonValue undefined(QJsonValue::Undefined);
        QTest::newRow("no timestamps") << "timestamp" << undefined << noCandles << noMinutes;
        // As a number this stamp would be 09:30 New York on 2025-06-02, a valid bar start, so the
        // row fails on its type alone.
        QTest::newRow("timestamp as text") << "timestamp" << QJsonValue(QJsonArray{"1748871000"}) << noCandles
                                           << noMinutes;
        QTest::newRow("null timestamp") << "timestamp" << QJsonValue(QJsonArray{QJsonValue::Null}) << noCandles
                                        << noMinutes;
        QTest::newRow("indicators not an object") << "indicators" << QJsonValue(QJsonArray{}) << noCandles << noMinutes;
        QTest::newRow("empty quote list") << "quote" << QJsonValue(QJsonArray{}) << noCandles << noMinutes;
        QTest::newRow("quote of texts") << "quote" << QJsonValue(QJsonArray{"x"}) << noCandles << noMinutes;
        // The parsers differ here: for candles a missing close array just makes every bar
        // unusable, while the intraday parser needs the array and reports the whole answer as
        // unavailable.
        QTest::newRow("no closes") << "close" << undefined << "Yahoo 暂无有效纳斯达克50 K线" << noMinutes;
        QTest::newRow("closes not an array") << "close" << QJsonValue("x") << "Yahoo 暂无有效纳斯达克50 K线"
                                             << noMinutes;
        QTest::newRow("no bars") << "timestamp" << QJsonValue(QJsonArray{}) << "Yahoo 暂无有效纳斯达克50 K线"
                                 << "Yahoo 暂无有效纳斯达克50分时";
        // A time that can't be converted costs only its own bar. As it is the only one, the
        // outcome equals that of an empty list.
        QTest::newRow("time past any date") << "timestamp" << QJsonValue(QJsonArray{1e300})
                                            << "Yahoo 暂无有效纳斯达克50 K线" << "Yahoo 暂无有效纳斯达克50分时";
    }

    void brokenChartData()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QFETCH(QString, candles);
        QFETCH(QString, intraday);
        // The quote is broken in its own fixture because it also needs a price and a market time
        // from the meta, so that the changed member is the only thing wrong with it.
        const QByteArray bars = withMember(fixture("yahoo/candles-5m.json"), key, value);
        const QByteArray quote = withMember(fixture("yahoo/quote-1m.json"), key, value);
        QCOMPARE(failure([&] { YahooIndex::parseCandles(bars, 5); }), candles);
        QCOMPARE(failure([&] { YahooIndex::parseCandles(bars, std::nullopt); }), candles);
        // The error from reading the bars reaches the caller unchanged, so the quote reports the
        // candles' message and not its own about missing data for the day.
        QCOMPARE(failure([&] { YahooIndex::parseQuote(quote); }), candles);
        QCOMPARE(failure([&] { YahooIndex::parseIntraday(bars); }), intraday);
    }

    void answersForAnythingButTheIndexAreRejectedWhole_data()
    {
        QTest::addColumn<QByteArray>("body");
        // The rows made from this body change one member each, so that member alone must cause the
        // rejection. The raw bodies after them lack the expected structure itself.
        const QByteArray valid = fixture("yahoo/quote-1m.json");
        QTest::newRow("another ticker") << withMeta(valid, "symbol", "^NDX");
        QTest::newRow("not an index") << withMeta(valid, "instrumentType", "EQUITY");
        QTest::newRow("another time zone") << withMeta(valid, "exchangeTimezoneName", "America/Chicago");
        QTest::newRow("no symbol") << withMeta(valid, "symbol", QJsonValue(QJsonValue::Undefined));
        QTest::newRow("no meta") << edited(valid, [](QJsonObject &result) { result.remove("meta"); });
        QTest::newRow("no result") << QByteArray(R"({"chart":{"result":null,"error":{"code":"Not Found"}}})");
        QTest::newRow("empty result") << QByteArray(R"({"chart":{"result":[]}})");
        QTest::newRow("result of numbers") << QByteArray(R"({"chart":{"result":[1]}})");
        QTest::newRow("chart not an object") << QByteArray(R"({"chart":[]})");
        QTest::newRow("top level array") << QByteArray("[]");
    }

    void answersForAnythingButTheIndexAreRejectedWhole()
    {
        QFETCH(QByteArray, body);
        const QString rejected = "Yahoo 未返回有效的纳斯达克50指数数据";
        // The four parsers must give the same message even where the bars are intact, as in the
        // row with another ticker, so prices of a different instrument are never shown as the
        // index.
        QCOMPARE(failure([&] { YahooIndex::parseQuote(body); }), rejected);
        QCOMPARE(failure([&] { YahooIndex::parseCandles(body, 1); }), rejected);
        QCOMPARE(failure([&] { YahooIndex::parseCandles(body, std::nullopt); }), rejected);
        QCOMPARE(failure([&] { YahooIndex::parseIntraday(body); }), rejected);
    }

    void aBodyThatIsNoJsonFailsWithTheReadersError()
    {
        // The expected detail is taken from Qt's own reader at run time, so the test doesn't
        // depend on its exact wording.
        const QByteArray body = "<html>Too Many Requests</html>";
        QJsonParseError reader;
        QJsonDocument::fromJson(body, &reader);
        try {
            // The exception is caught here instead of through failure, because the test needs its
            // detail as well as its message.
            YahooIndex::parseCandles(body, std::nullopt);
            QFAIL("no error");
        } catch (const JsonDecodeError &error) {
            QCOMPARE(error.detail(), reader.errorString());
            // The user reads Chinese, not the reader's English.
            QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("数据格式错误"));
        }
    }

    void number_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<OptionalDouble>("expected");
        QTest::newRow("fraction") << QJsonValue(2105.25) << OptionalDouble(2105.25);
        QTest::newRow("integer") << QJsonValue(qint64(1748871000)) << OptionalDouble(1748871000);
        QTest::newRow("negative") << QJsonValue(-3) << OptionalDouble(-3);
        QTest::newRow("text") << QJsonValue("2105.25") << OptionalDouble();
        QTest::newRow("boolean") << QJsonValue(true) << OptionalDouble();
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << OptionalDouble();
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << OptionalDouble();
        // JSON text can't express infinity or NaN, so these values are only reachable by building
        // the QJsonValue directly.
        QTest::newRow("infinity") << QJsonValue(qInf()) << OptionalDouble();
        QTest::newRow("nan") << QJsonValue(qQNaN()) << OptionalDouble();
    }

    void number()
    {
        QFETCH(QJsonValue, value);
        QFETCH(OptionalDouble, expected);
        QCOMPARE(YahooIndex::number(value), expected);
    }

    // ---- requests ------------------------------------------------------------------

    void eachUseAsksForItsIntervalAndRange_data()
    {
        QTest::addColumn<QString>("use");
        QTest::addColumn<QString>("query");
        // Quote and intraday both ask for one-minute bars and differ only in the range, one day
        // against five.
        QTest::newRow("quote") << "quote" << "interval=1m&range=1d&includePrePost=false";
        QTest::newRow("intraday") << "intraday" << "interval=1m&range=5d&includePrePost=false";
        QTest::newRow("5 minutes") << "five" << "interval=5m&range=1mo&includePrePost=false";
        QTest::newRow("15 minutes") << "fifteen" << "interval=15m&range=1mo&includePrePost=false";
        QTest::newRow("1 hour") << "hour" << "interval=60m&range=2y&includePrePost=false";
        QTest::newRow("day") << "day" << "interval=1d&range=10y&includePrePost=false";
        // A weekly period sends the same query as a daily one, with daily bars over ten years.
        QTest::newRow("week") << "week" << "interval=1d&range=10y&includePrePost=false";
    }

    void eachUseAsksForItsIntervalAndRange()
    {
        QFETCH(QString, use);
        QFETCH(QString, query);
        // The 1-minute day parses for every use.
        service->route(chartPath, {200, fixture("yahoo/quote-1m.json"), {}, 0});
        bool answered = false;
        if (use == "quote") {
            answered = awaited(YahooIndex::quote({})).value.has_value();
        } else if (use == "intraday") {
            answered = awaited(YahooIndex::intraday({})).value.has_value();
        } else {
            // QMap::value returns a default Period for an unknown name, so a new row that isn't
            // special-cased above needs an entry here or it would test the wrong period.
            const QMap<QString, Period> periods{{"five", Period::five}, {"fifteen", Period::fifteen},
                                                {"hour", Period::hour}, {"day", Period::day}, {"week", Period::week}};
            answered = awaited(YahooIndex::candles(periods.value(use), {})).value.has_value();
        }
        QVERIFY(answered);
        // A failed comparison ends the test, so this check also guards the access to entry 0
        // below.
        QCOMPARE(service->requests().size(), 1);
        QCOMPARE(service->requests()[0].path, chartPath);
        QCOMPARE(service->requests()[0].query, query);
    }

    void identicalLoadsShareOneRequest()
    {
        // The answer is held back by 50 ms so that the second load starts while the first request
        // is still open.
        service->route(chartPath, {200, fixture("yahoo/quote-1m.json"), {}, 50});
        // Both loads are started before either is awaited. Awaiting the first one here would
        // finish it, and there would be nothing left to share.
        auto first = capture(YahooIndex::quote({}));
        auto second = capture(YahooIndex::quote({}));
        QCOMPARE(awaited<Quote>(first).value->last, 2105.5);
        QCOMPARE(awaited<Quote>(second).value->last, 2105.5);
        QCOMPARE(service->requests().size(), 1);
    }

    void gateFailuresPassThroughAndStayInTheFeedsOwnGate()
    {
        service->route(chartPath, {429, "slow down", {}, 0});
        const auto outcome = awaited(YahooIndex::candles(Period::day, {}));
        // errorAs gives a pointer to the failure, so it is verified before its members are read.
        const auto *refused = outcome.errorAs<OrvelRequestFailure>();
        QVERIFY(refused);
        QCOMPARE(refused->message, QString("Yahoo Finance行情服务暂不可用（429），自动重试"));
        QCOMPARE(refused->retryAfter, 30.0);
        QCOMPARE(refused->issue, OrvelConnectionIssue::limited);

        // The chart host is paused: another use is refused without traffic.
        const auto paused = awaited(YahooIndex::intraday({}));
        QCOMPARE(paused.errorAs<OrvelRequestFailure>()->message, QString("行情连接恢复中，自动重试"));
        QCOMPARE(service->requests().size(), 1);

        QVERIFY(!YahooIndex::gate().health().summary.isEmpty());
        // The shared gate still equals a default health, so a limit hit by this feed is not
        // recorded against loads that use the shared gate.
        QCOMPARE(OrvelRequestGate::shared().health(), OrvelConnectionHealth());
    }

    void aCancelledLoadEndsCancelled()
    {
        // The answer is withheld, so only the cancellation can end this load.
        service->route(chartPath, {200, fixture("yahoo/quote-1m.json"), {}, FakeQuoteService::neverMs});
        CancelSource source;
        auto running = capture(YahooIndex::quote(source.token()));
        // The timer fires from the event loop, so the cancel arrives while the load is being
        // awaited and not before it began.
        QTimer::singleShot(20, [&] { source.cancel(); });
        QVERIFY(awaited<Quote>(running).cancelled());
        // A cancelled load leaves the health at its default: it isn't counted as a failure of the
        // service.
        QCOMPARE(YahooIndex::gate().health(), OrvelConnectionHealth());
    }

    // Any body ends in a value or in one of the parsers' own errors, never in a crash.
    void noInputBreaksTheParsers()
    {
        QList<QByteArray> inputs;
        for (const char *name : {"yahoo/quote-1m.json", "yahoo/candles-5m.json", "yahoo/intraday-5d.json"})
            inputs += everyCut(fixture(name));
        // The fixed seed repeats the same inputs on every run, so a failing one can be reproduced.
        QRandomGenerator random(20261216);
        // The alphabet holds JSON punctuation, digits and the letters of null, true and false, so
        // the random bodies resemble JSON more than arbitrary bytes would.
        inputs += randomBytes(random, 2000, "{}[]\",:-.0123456789enulltrfas ");
        for (const QByteArray &input : inputs) {
            // Each input goes through all four parser calls, and a failed check prints the input
            // that caused it.
            for (const QString &failure : {failureOf([&] { YahooIndex::parseQuote(input); }),
                                           failureOf([&] { YahooIndex::parseCandles(input, 5); }),
                                           failureOf([&] { YahooIndex::parseCandles(input, std::nullopt); }),
                                           failureOf([&] { YahooIndex::parseIntraday(input); })})
                QVERIFY2(failure != "other" && failure != "cancelled", input.constData());
        }
    }
};

// The loads and timers need an event loop but no display, so a core application is enough. The moc
// file has to be included because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestYahooIndex)
#include "tst_yahooindex.moc"
