/*
 * Checks how USExtendedFeed turns a one-minute chart answer into the pre- or post-market series of
 * a single day. Small builders make a well-formed answer from bars and days, and the tests then
 * replace or remove one part of it to see which error the parser raises. Parser tests pass the
 * bytes straight to parse, while load tests go through a local fake service that init creates
 * afresh and cleanup destroys. The expected post-market series is written out once in postSeries
 * and serves the parse, load, plotMinutes and livePrice tests, so a change to the shared bars in
 * week must be matched there.
 */
#include "Awaited.h"
#include "ErrorText.h"
#include "ParserRobustness.h"
#include "QuoteServiceFixture.h"
#include "market/quotes/MarketError.h"
#include "platform/FixedDate.h"
#include "platform/HttpSession.h"
#include "platform/JsonFields.h"
#include "sources/gate/OrvelRequestFailure.h"
#include "sources/yahoo/USExtendedFeed.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>
#include <cmath>

using namespace std::chrono_literals;

// QTest keeps the cells of a data table as metatypes; this lets an optional quote be a column type
// in livePriceExtendsOnlyItsOwnChart_data.
Q_DECLARE_METATYPE(std::optional<USExtendedQuote>)

namespace {

// The ticker form expected in the request: load is given gb_brk$b and must ask for BRK-B.
const QString chartPath = QStringLiteral("/v8/finance/chart/BRK-B");

// One minute bar of the answer: New York day and minute, and its close as the service writes it.
struct Bar
{
    QString day;
    QString time;
    // Kept as a raw JSON value so that a bar can carry null, 0 or text as well as a price.
    QJsonValue close;
};

// Reads the day and minute as New York wall time and gives epoch seconds: 2024-06-20 with 16:00
// becomes 1718913600, which is 20:00 UTC. The parsed stamp is dereferenced unchecked, so both
// arguments must be valid.
qint64 seconds(const QString &day, const QString &time)
{
    return FixedDate::parseStamp(day + u' ' + time + QStringLiteral(":00"), FixedDate::newYork())->toSecsSinceEpoch();
}

// Wraps each day's period in an array of its own, giving the array of arrays that the parser
// requires. The offset of -14400 seconds is the four hours of EDT and fits because the days used
// here are in June.
QJsonArray periods(const QStringList &days, const QString &from, const QString &to)
{
    QJsonArray list;
    for (const QString &day : days)
        list.append(QJsonArray{QJsonObject{{"timezone", "EDT"}, {"start", seconds(day, from)},
                                           {"end", seconds(day, to)}, {"gmtoffset", -14400}}});
    return list;
}

// A chart answer shaped like the service's: every day has its three sessions.
QJsonObject chart(const QStringList &days, const QList<Bar> &bars, const QString &symbol = QStringLiteral("BRK-B"))
{
    // Two parallel arrays: the close at an index belongs to the timestamp at the same index, so
    // both must grow together.
    QJsonArray stamps, closes;
    for (const Bar &bar : bars) {
        stamps.append(seconds(bar.day, bar.time));
        closes.append(bar.close);
    }
    // Sessions come from the days and not from the bars, so a day can have its periods and still
    // no data.
    const QJsonObject tradingPeriods{{"pre", periods(days, "04:00", "09:30")},
                                     {"regular", periods(days, "09:30", "16:00")},
                                     {"post", periods(days, "16:00", "20:00")}};
    const QJsonObject meta{{"symbol", symbol}, {"exchangeTimezoneName", "America/New_York"},
                           {"tradingPeriods", tradingPeriods}};
    const QJsonObject result{{"meta", meta},
                             {"timestamp", stamps},
                             {"indicators", QJsonObject{{"quote", QJsonArray{QJsonObject{{"close", closes}}}}}}};
    return {{"chart", QJsonObject{{"result", QJsonArray{result}}, {"error", QJsonValue::Null}}}};
}

QByteArray body(const QJsonObject &answer)
{
    return QJsonDocument(answer).toJson(QJsonDocument::Compact);
}

// The answer with one member of the first result replaced; an undefined value removes it.
QByteArray withResult(const QJsonObject &answer, const QString &key, const QJsonValue &value)
{
    // Qt's JSON objects and arrays are values, so this edits copies. The changed result has to be
    // put back into the array, and the array into the chart object, or the change would be lost.
    QJsonObject chartObject = answer.value("chart").toObject();
    QJsonArray results = chartObject.value("result").toArray();
    QJsonObject result = results.first().toObject();
    if (value.isUndefined())
        result.remove(key);
    else
        result.insert(key, value);
    results.replace(0, result);
    chartObject.insert("result", results);
    return body({{"chart", chartObject}});
}

// Same contract as withResult, one level deeper: an undefined value removes the key. The edited
// meta then goes through withResult, which rebuilds the levels above it.
QByteArray withMeta(const QJsonObject &answer, const QString &key, const QJsonValue &value)
{
    QJsonObject meta = answer.value("chart")["result"][0]["meta"].toObject();
    if (value.isUndefined())
        meta.remove(key);
    else
        meta.insert(key, value);
    return withResult(answer, "meta", meta);
}

// Builds the expected minute axis with both ends included, so 16:00 to 19:59 gives 240 labels.
// QTime::addSecs wraps at midnight, so the last label must be earlier than 23:59 for the loop to
// end.
QStringList labels(const QString &from, const QString &to)
{
    QStringList list;
    for (QTime t = *FixedDate::parseClock(from); t <= *FixedDate::parseClock(to); t = t.addSecs(60))
        list.append(t.toString("HH:mm"));
    return list;
}

// A day of the post-market with a regular session before it.
const QList<Bar> week{
    {"2024-06-18", "15:59", 405.0},       // regular close of the 18th
    {"2024-06-18", "16:30", 405.5},
    {"2024-06-20", "09:00", 407.0},        // pre-market
    {"2024-06-20", "15:58", 409.0},
    {"2024-06-20", "15:59", 409.9},        // regular close of the 20th
    {"2024-06-20", "16:00", 410.1},
    {"2024-06-20", "16:05", 410.5},
    {"2024-06-20", "16:05", 410.7},        // the same minute again: the later one stands
    {"2024-06-20", "17:00", QJsonValue::Null},
    {"2024-06-20", "17:01", 0},
    {"2024-06-20", "17:02", "411"},
    {"2024-06-20", "19:59", 411.0},
    {"2024-06-20", "20:00", 412.0},        // the period's end is not inside it
};
// The 19th is left out, which makes the 18th the session before the 20th. The 14th and 17th have
// periods but no bars in week, so asking for one of them means asking for a day without data.
const QStringList weekDays{"2024-06-14", "2024-06-17", "2024-06-18", "2024-06-20"};

// The two trailing optional fields stay unset, and since whole points are compared, the parser
// must leave them unset too.
IntradayPoint point(int id, const QString &time, double price)
{
    return IntradayPoint{id, time, price, std::nullopt, std::nullopt};
}

// What week must yield for the 20th's post-market. The second 16:05 bar replaces 410.5 with 410.7,
// the null, zero and text closes are dropped, and 20:00 falls outside the period. Ids run on
// without gaps over the points that remain, and the reference is the 15:59 regular close of the
// same day.
USExtendedSeries postSeries()
{
    USExtendedSeries s;
    s.series = {"2024-06-20", {point(0, "16:00", 410.1), point(1, "16:05", 410.7), point(2, "19:59", 411.0)}};
    s.minutes = labels("16:00", "19:59");
    s.reference = 409.9;
    s.session = USExtendedSession::post;
    return s;
}

} // namespace

class TestUSExtendedFeed : public QObject
{
    Q_OBJECT

    std::optional<QuoteServiceFixture> service;

    // Waits for the asynchronous load and returns its outcome, so tests can inspect value, error
    // or cancellation in a straight line. The default day is the one postSeries describes; passing
    // nullopt leaves the choice to the feed.
    Outcome<USExtendedSeries> load(const QString &symbol, std::optional<QString> day = QStringLiteral("2024-06-20"),
                                   CancelToken token = {})
    {
        return awaited(USExtendedFeed::load({symbol, QStringLiteral("伯克希尔")}, USExtendedSession::post,
                                            std::move(day), std::move(token)));
    }

    // Returns the message of a MarketError, or an empty string if the call throws nothing, which
    // then fails the comparison with the expected text. Exceptions of another type are not caught
    // here and reach the test framework.
    static QString marketError(const std::function<void()> &call)
    {
        try {
            call();
        } catch (const MarketError &error) {
            return error.message();
        }
        return {};
    }

private slots:
    // QTest runs this before each test function and again for each data row, so routes and
    // recorded requests never carry over from one row to the next.
    void init()
    {
        service.emplace();
        // The extra slash at the end of the host must not show up in the request:
        // loadAsksTheChartServiceForTheTicker compares the path exactly.
        service->pointHost("chartServiceHost", service->baseUrl() + "/");
    }

    void cleanup() { service.reset(); }

    void parseBuildsTheSessionOfTheDay()
    {
        const auto series = USExtendedFeed::parse(body(chart(weekDays, week)), "BRK-B", USExtendedSession::post,
                                                  QStringLiteral("2024-06-20"));
        QCOMPARE(series, postSeries());
        // Four hours of 60 minutes. The axis covers the whole session even though only three of
        // its minutes have a price.
        QCOMPARE(series.minutes.size(), 240);
    }

    void preMarketTakesThePreviousSessionsClose()
    {
        // The symbol is passed in lower case while the answer says BRK-B, so the match must ignore
        // case.
        const auto series = USExtendedFeed::parse(body(chart(weekDays, week)), "brk-b", USExtendedSession::pre,
                                                  QStringLiteral("2024-06-20"));
        QCOMPARE(series.series, (IntradaySeries{"2024-06-20", {point(0, "09:00", 407.0)}}));
        QCOMPARE(series.minutes, labels("04:00", "09:29"));
        // Before the open there is no regular close of the 20th yet, so the reference is the
        // 18th's last regular minute, 405.0. The 405.5 at 16:30 that day is post-market and does
        // not count.
        QCOMPARE(series.reference, std::optional<double>(405.0));
        QCOMPARE(series.session, USExtendedSession::pre);
    }

    void withoutADayTheLatestDayWithDataIsChosen()
    {
        // The 20th's post-market has no minutes here, so the 18th is the latest with data.
        const QList<Bar> bars{{"2024-06-14", "16:10", 400.0}, {"2024-06-17", "16:10", 401.0},
                              {"2024-06-18", "16:10", 402.0}, {"2024-06-20", "15:00", 403.0}};
        // The 19th is listed here with its sessions but has no bars, so the search has to step
        // over it as well as the 20th on its way back to the 18th.
        const QStringList fiveDays{"2024-06-14", "2024-06-17", "2024-06-18", "2024-06-19", "2024-06-20"};
        const auto series = USExtendedFeed::parse(body(chart(fiveDays, bars)), "BRK-B", USExtendedSession::post,
                                                  std::nullopt);
        QCOMPARE(series.series, (IntradaySeries{"2024-06-18", {point(0, "16:10", 402.0)}}));
        QCOMPARE(series.reference, std::nullopt); // no regular minute on the 18th
    }

    void missingDataIsNamed_data()
    {
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("message");
        QTest::newRow("the day asked") << "2024-06-17" << "Yahoo 暂未返回 2024-06-17盘后分时";
        // An empty day cell is turned into nullopt by the test, so this row is the call that names
        // no day and its message names none either.
        QTest::newRow("no day asked") << "" << "暂无盘后分时数据";
    }

    void missingDataIsNamed()
    {
        QFETCH(QString, day);
        QFETCH(QString, message);
        // The 18th has only a regular minute and the 20th only a null close, so no day in the
        // answer has a usable post-market price.
        const QList<Bar> bars{{"2024-06-18", "15:00", 403.0}, {"2024-06-20", "17:00", QJsonValue::Null}};
        const QByteArray answer = body(chart(weekDays, bars));
        QCOMPARE(marketError([&] {
                     USExtendedFeed::parse(answer, "BRK-B", USExtendedSession::post,
                                           day.isEmpty() ? std::nullopt : std::optional<QString>(day));
                 }),
                 message);
    }

    void periodsThatCannotHoldAMinuteAreSkipped_data()
    {
        QTest::addColumn<QJsonValue>("period");
        const qint64 start = seconds("2024-06-20", "16:00");
        QTest::newRow("end before start") << QJsonValue(QJsonObject{{"start", start}, {"end", start - 60}});
        // A span of 59 seconds has no room for a single one-minute label.
        QTest::newRow("shorter than a minute") << QJsonValue(QJsonObject{{"start", start}, {"end", start + 59}});
        QTest::newRow("start as text") << QJsonValue(QJsonObject{{"start", QString::number(start)}, {"end", start + 600}});
        QTest::newRow("no end") << QJsonValue(QJsonObject{{"start", start}});
    }

    void periodsThatCannotHoldAMinuteAreSkipped()
    {
        QFETCH(QJsonValue, period);
        // The bar at 16:00 is valid by itself, so only the replaced period can keep it out of the
        // series.
        const QJsonObject answer = chart({"2024-06-20"}, {{"2024-06-20", "16:00", 410.0}});
        QJsonObject tradingPeriods = answer.value("chart")["result"][0]["meta"]["tradingPeriods"].toObject();
        // The array of arrays is kept, so the answer still has the required shape. That is why the
        // error is the one for a day without data and not the refusal tested in
        // answersThatDoNotDescribeTheStockAreRefused.
        tradingPeriods.insert("post", QJsonArray{QJsonArray{period}});
        const QByteArray changed = withMeta(answer, "tradingPeriods", tradingPeriods);
        QCOMPARE(marketError([&] {
                     USExtendedFeed::parse(changed, "BRK-B", USExtendedSession::post, QStringLiteral("2024-06-20"));
                 }),
                 QString("Yahoo 暂未返回 2024-06-20盘后分时"));
    }

    void anOverlongPeriodKeepsOneDaysAxis()
    {
        const QJsonObject answer = chart({"2024-06-20"}, {{"2024-06-20", "16:00", 410.0}});
        QJsonObject tradingPeriods = answer.value("chart")["result"][0]["meta"]["tradingPeriods"].toObject();
        const qint64 start = seconds("2024-06-20", "16:00");
        // An end this far away would give an axis of enormous length if each minute up to it were
        // listed.
        tradingPeriods.insert("post", QJsonArray{QJsonArray{QJsonObject{{"start", start}, {"end", 1e15}}}});
        const auto series = USExtendedFeed::parse(withMeta(answer, "tradingPeriods", tradingPeriods), "BRK-B",
                                                  USExtendedSession::post, std::nullopt);
        // The axis stops after 24 * 60 labels. Starting at 16:00 it passes midnight and ends at
        // 15:59, so no label occurs twice.
        QCOMPARE(series.minutes.size(), 1440);
        QCOMPARE(series.minutes.first(), QString("16:00"));
        QCOMPARE(series.minutes.last(), QString("15:59"));
    }

    void answersThatDoNotDescribeTheStockAreRefused_data()
    {
        QTest::addColumn<QByteArray>("answer");
        const QJsonObject good = chart(weekDays, week);
        // An undefined value tells withMeta and withResult to remove the key rather than set it.
        const QJsonValue none(QJsonValue::Undefined);
        QTest::newRow("another symbol") << body(chart(weekDays, week, "BRK-A"));
        QTest::newRow("symbol missing") << withMeta(good, "symbol", none);
        QTest::newRow("no trading periods") << withMeta(good, "tradingPeriods", none);
        QTest::newRow("post not an array of arrays")
            << withMeta(good, "tradingPeriods", QJsonObject{{"post", QJsonArray{QJsonObject{}}}});
        // Only the session asked for matters here: pre is a proper array, yet the answer is
        // refused because post is absent.
        QTest::newRow("post missing") << withMeta(good, "tradingPeriods", QJsonObject{{"pre", QJsonArray{}}});
        QTest::newRow("no meta") << withResult(good, "meta", none);
        // A null timestamp refuses the whole answer, unlike a null close, which only drops its own
        // minute.
        QTest::newRow("a timestamp that is null") << withResult(good, "timestamp", QJsonArray{1718913600, QJsonValue::Null});
        QTest::newRow("no indicators") << withResult(good, "indicators", none);
        QTest::newRow("empty quote list") << withResult(good, "indicators", QJsonObject{{"quote", QJsonArray{}}});
        QTest::newRow("close not an array")
            << withResult(good, "indicators", QJsonObject{{"quote", QJsonArray{QJsonObject{{"close", 1}}}}});
        QTest::newRow("empty result") << QByteArray(R"({"chart":{"result":[]}})");
        QTest::newRow("result null") << QByteArray(R"({"chart":{"result":null,"error":{"code":"Not Found"}}})");
        // This is valid JSON of the wrong shape, so it must give the market error and not the
        // decode error.
        QTest::newRow("top level array") << QByteArray("[]");
    }

    void answersThatDoNotDescribeTheStockAreRefused()
    {
        QFETCH(QByteArray, answer);
        QCOMPARE(marketError([&] { USExtendedFeed::parse(answer, "BRK-B", USExtendedSession::post, std::nullopt); }),
                 QString("Yahoo 未提供该股票延长时段分时"));
    }

    void aBodyThatIsNoJsonIsTheReadersError()
    {
        // Text that cannot be decoded as JSON keeps its own exception type, so callers can tell it
        // from a readable answer that lacks the stock.
        QVERIFY_THROWS_EXCEPTION(JsonDecodeError,
                                 USExtendedFeed::parse("<html>", "BRK-B", USExtendedSession::post, std::nullopt));
    }

    void timestampsAndClosesPairAsFarAsTheShorterReaches()
    {
        const QJsonObject answer = chart({"2024-06-20"}, {{"2024-06-20", "16:00", 410.0}, {"2024-06-20", "16:01", 411.0}});
        // One close for two timestamps: 16:00 pairs with 410.0, and 16:01 has no partner and is
        // left out without an error.
        const QJsonArray closes{410.0};
        const auto series = USExtendedFeed::parse(
            withResult(answer, "indicators", QJsonObject{{"quote", QJsonArray{QJsonObject{{"close", closes}}}}}),
            "BRK-B", USExtendedSession::post, std::nullopt);
        QCOMPARE(series.series.points, QList<IntradayPoint>{point(0, "16:00", 410.0)});
    }

    void plotMinutesStartAtTheFirstMinuteWithData_data()
    {
        QTest::addColumn<QList<IntradayPoint>>("points");
        QTest::addColumn<QString>("first");
        QTest::newRow("from 16:05") << QList<IntradayPoint>{point(0, "16:05", 1), point(1, "16:30", 1)} << "16:05";
        QTest::newRow("empty series") << QList<IntradayPoint>() << "16:00";
        // 21:00 is not a label of the 16:00 to 19:59 axis, so nothing marks a start and the full
        // axis is returned, as for an empty series.
        QTest::newRow("no point on the axis") << QList<IntradayPoint>{point(0, "21:00", 1)} << "16:00";
        // The order of the points does not matter. 21:00 is off the axis, and of 17:30 and 16:45
        // the one that comes first on the axis wins.
        QTest::newRow("earliest label, not earliest point")
            << QList<IntradayPoint>{point(0, "21:00", 1), point(1, "17:30", 1), point(2, "16:45", 1)} << "16:45";
    }

    void plotMinutesStartAtTheFirstMinuteWithData()
    {
        QFETCH(QList<IntradayPoint>, points);
        QFETCH(QString, first);
        const USExtendedSeries series = postSeries();
        // The start follows the points passed in, not the series' own, which begin at 16:00. Only
        // the front of the axis is cut; the end stays at 19:59.
        const QStringList plotted = series.plotMinutes({"2024-06-20", points});
        QCOMPARE(plotted, labels(first, "19:59"));
    }

    void livePriceExtendsOnlyItsOwnChart_data()
    {
        QTest::addColumn<std::optional<USExtendedQuote>>("quote");
        // A price of 0 in this column means that no live price is expected; the test turns it into
        // nullopt.
        QTest::addColumn<double>("price");
        const auto quote = [](USExtendedSession session, const QString &stamp, double price) {
            return std::optional<USExtendedQuote>(USExtendedQuote{session, price, 0.5, 400, stamp});
        };
        const auto post = USExtendedSession::post;
        // The last point is at 19:59 and the quote is ten seconds into that minute. Comparison is
        // by minute, so the quote is accepted, while 19:58:59 in a later row is too old.
        QTest::newRow("at the last point's minute") << quote(post, "2024-06-20 19:59:10", 412.5) << 412.5;
        QTest::newRow("none") << std::optional<USExtendedQuote>() << 0.0;
        QTest::newRow("other session") << quote(USExtendedSession::pre, "2024-06-20 19:59:10", 412.5) << 0.0;
        QTest::newRow("other day") << quote(post, "2024-06-21 19:59:10", 412.5) << 0.0;
        // 20:00 is the end of the period and has no label, so a quote stamped there is refused
        // although it is later than the last point.
        QTest::newRow("outside the axis") << quote(post, "2024-06-20 20:00:00", 412.5) << 0.0;
        QTest::newRow("before the last point") << quote(post, "2024-06-20 19:58:59", 412.5) << 0.0;
        QTest::newRow("price 0") << quote(post, "2024-06-20 19:59:10", 0) << 0.0;
        QTest::newRow("price infinite") << quote(post, "2024-06-20 19:59:10", qInf()) << 0.0;
    }

    void livePriceExtendsOnlyItsOwnChart()
    {
        QFETCH(std::optional<USExtendedQuote>, quote);
        QFETCH(double, price);
        const auto live = postSeries().livePrice(quote);
        QCOMPARE(live, price > 0 ? std::optional<double>(price) : std::nullopt);
    }

    void livePriceOnAnEmptySeriesNeedsOnlyTheAxis()
    {
        USExtendedSeries series = postSeries();
        // With no last point there is nothing to be older than, so a quote at the axis's first
        // minute is accepted. Its session and day still match the series.
        series.series.points.clear();
        const USExtendedQuote quote{USExtendedSession::post, 401, 0.5, 400, "2024-06-20 16:00:00"};
        QCOMPARE(series.livePrice(quote), std::optional<double>(401));
    }

    void loadAsksTheChartServiceForTheTicker()
    {
        service->route(chartPath, {200, body(chart(weekDays, week)), {}, 0});
        // The stock code becomes the service's ticker: the gb_ prefix goes, letters are
        // upper-cased and the dollar sign turns into a hyphen.
        const auto outcome = load("gb_brk$b");
        QCOMPARE(*outcome.value, postSeries());
        QCOMPARE(service->requests().size(), 1);
        const auto &request = service->requests()[0];
        QCOMPARE(request.path, chartPath);
        // The day asked for is not part of the query. Five days are always requested and the
        // parser picks the day out of the answer.
        QCOMPARE(request.query, QString("interval=1m&range=5d&includePrePost=true"));
        QCOMPARE(request.header("User-Agent"), QByteArray("Mozilla/5.0"));
        QCOMPARE(request.header("Cache-Control"), QByteArray("no-cache, no-store"));
        QCOMPARE(request.header("Cookie"), QByteArray());
    }

    void refusedAnswersBecomeRequestFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::addColumn<double>("wait");
        // The status decides the wait: 30 seconds for 429, 403 and 503, and 2 seconds for 500 and
        // 404. Only 429 is worded as rate limiting.
        QTest::newRow("429") << 429 << "Yahoo 分时限流（429）" << 30.0;
        QTest::newRow("403") << 403 << "Yahoo 分时连接异常（403）" << 30.0;
        QTest::newRow("503") << 503 << "Yahoo 分时连接异常（503）" << 30.0;
        QTest::newRow("500") << 500 << "Yahoo 分时连接异常（500）" << 2.0;
        QTest::newRow("404") << 404 << "Yahoo 分时连接异常（404）" << 2.0;
    }

    void refusedAnswersBecomeRequestFailures()
    {
        QFETCH(int, status);
        QFETCH(QString, message);
        QFETCH(double, wait);
        // The body is a good chart, so the status alone must cause the failure. The Retry-After of
        // 600 must not change the expected waits of 30 and 2 seconds.
        service->route(chartPath, {status, body(chart(weekDays, week)), {{"Retry-After", "600"}}, 0});
        const auto outcome = load("gb_brk$b");
        const auto *failure = outcome.errorAs<OrvelRequestFailure>();
        QVERIFY(failure);
        QCOMPARE(failure->message, message);
        QCOMPARE(failure->retryAfter, wait);
        QCOMPARE(failure->issue, OrvelConnectionIssue::network);
    }

    void unsupportedInstrumentsSendNothing_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("message");
        QTest::newRow("a US index") << "gb_ixic" << "" << "不支持该美股代码";
        QTest::newRow("an overseas future") << "hf_CL" << "" << "不支持该美股代码";
        // Every request to an empty host fails alike; a refused scheme leaves the host empty.
        QTest::newRow("no host setting") << "gb_aapl" << "none" << "无效行情地址";
        QTest::newRow("another scheme") << "gb_aapl" << "ftp://127.0.0.1" << "无效行情地址";
        // A slash or question mark in the ticker would change the path or begin a query, so the
        // address is refused before anything is sent.
        QTest::newRow("a path in the ticker") << "gb_a/b" << "" << "无效行情地址";
        QTest::newRow("a query in the ticker") << "gb_a?x=1" << "" << "无效行情地址";
    }

    void unsupportedInstrumentsSendNothing()
    {
        QFETCH(QString, symbol);
        QFETCH(QString, host);
        QFETCH(QString, message);
        // An empty cell keeps the working host from init, so those rows fail because of their
        // symbol. The word none stands for an empty host setting.
        if (!host.isEmpty())
            service->pointHost("chartServiceHost", host == "none" ? QString() : host);
        const auto outcome = load(symbol);
        QVERIFY(outcome.errorAs<MarketError>());
        QCOMPARE(outcome.errorAs<MarketError>()->message(), message);
        // The error alone would not show when the refusal happened; the empty request list shows
        // that it came before any traffic.
        QVERIFY(service->requests().isEmpty());
    }

    void transportFailuresAndCancellationPassUnchanged()
    {
        // The answer is held back, so the load is still pending when the timer cancels it after 30
        // ms. The result must be a cancellation and not an error.
        service->route(chartPath, {200, body(chart(weekDays, week)), {}, FakeQuoteService::neverMs});
        CancelSource source;
        QTimer::singleShot(30ms, [&] { source.cancel(); });
        QVERIFY(load("gb_brk$b", std::nullopt, source.token()).cancelled());

        quint16 port = 0;
        {
            // Starting a service and letting it go out of scope yields a port that was just in use
            // and no longer has a listener, so the next load fails to connect.
            FakeQuoteService closed;
            port = QUrl(closed.baseUrl()).port();
        }
        service->pointHost("chartServiceHost", QStringLiteral("http://127.0.0.1:%1").arg(port));
        QVERIFY(load("gb_brk$b").errorAs<NetworkError>());
    }

    void aChartPastEightMegabytesIsATransportFailure()
    {
        QByteArray padded = body(chart(weekDays, week));
        // Pads the answer to one byte over eight million. Trailing spaces are legal JSON
        // whitespace, so the content stays valid and size is the only reason to fail.
        padded.append(QByteArray(8'000'001 - padded.size(), ' '));
        service->route(chartPath, {200, padded, {}, 0});
        const auto outcome = load("gb_brk$b");
        QVERIFY(outcome.errorAs<NetworkError>());
        QVERIFY(outcome.errorAs<NetworkError>()->tooLarge());
    }

    // Any body ends in a series or in the parser's own errors, never in a crash.
    void noInputBreaksTheParser()
    {
        QList<QByteArray> inputs = everyCut(body(chart(weekDays, week)));
        // The fixed seed gives the same inputs on each run, so a failure can be reproduced.
        QRandomGenerator random(20240620);
        // The alphabet is JSON punctuation, digits and the letters of null, true and false, which
        // gets more inputs past the first character than arbitrary bytes would.
        inputs += randomBytes(random, 2000, "{}[]\",:-.0123456789enulltrfas ");
        for (const QByteArray &input : inputs) {
            const QString failure = failureOf(
                [&] { USExtendedFeed::parse(input, "BRK-B", USExtendedSession::post, QStringLiteral("2024-06-20")); });
            // Failures that failureOf labels other or cancelled fail the test. The input is passed
            // as the message so that the report shows which bytes caused it.
            QVERIFY2(failure != "other" && failure != "cancelled", input.constData());
        }
    }
};

// Runs the tests under a QCoreApplication, which provides the event loop that timers and network
// requests need without a display. The moc include after it is required because the Q_OBJECT class
// is defined in a source file.
QTEST_GUILESS_MAIN(TestUSExtendedFeed)
#include "tst_usextendedfeed.moc"
