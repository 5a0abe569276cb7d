/*
 * Tests how past trading days with minute prices are fetched and parsed for mainland shares,
 * domestic and overseas futures, US symbols and one index served by Yahoo. Tests that call load()
 * go through a fake quote service, which also records the requests; those that call parseFailure()
 * hand a text straight to the parser. The symbol decides the address and the format of the answer.
 * Sources list the newest day first, while the results must come oldest first, with unreadable
 * days left out.
 */
#include "Awaited.h"
#include "ErrorText.h"
#include "ParserRobustness.h"
#include "QuoteServiceFixture.h"
#include "TestData.h"
#include "market/quotes/MarketError.h"
#include "market/sessions/IntradayTimeline.h"
#include "platform/JsonFields.h"
#include "sources/foreign/OrvelUSIndex.h"
#include "sources/gate/OrvelRequestFailure.h"
#include "sources/intraday/OrvelIntradayHistory.h"
#include "sources/intraday/ShareHistoryDay.h"
#include "sources/yahoo/YahooIndex.h"

#include <QJsonArray>
#include <QRandomGenerator>
#include <QTest>

namespace {

const QString sharePath = QStringLiteral("/realstock/company/sh600519/hisdata/klc_cm.js");
// The paths stay percent-encoded because the fake service reports them that way. Here the
// assignment "var _market=" is part of the path, whereas the overseas address carries it in the
// query.
const QString domesticPath =
    QStringLiteral("/futures/api/jsonp.php/var%20_market=/InnerFuturesNewService.getFourDaysLine");
const QString overseasPath = QStringLiteral("/futures/api/openapi.php/GlobalFuturesService.getGlobalFutures5MLine");

// Newest first; the third day has no day element and cannot be read.
const QString domesticAnswer = QStringLiteral(
    "var _market=(["
    "[[\"21:00:00\",\"3510\",\"3509\",\"5\",\"\",\"\",\"2026-12-16\"],[\"09:00\",\"3511\",\"3510\",\"6\"]],"
    "[[\"21:00\",\"3500\",\"3499\",\"5\",\"\",\"\",\"2026-12-15\"]],"
    "[[\"21:00\",\"3490\",\"3489\",\"5\",\"\",\"\"]],"
    "[[\"21:00\",\"3480\",\"3479\",\"5\",\"\",\"\",\"2026-12-14\"]]]);");

// The first row of a day has four extra fields in front, the date and three more; after them it
// reads like the later rows: time, price, two unused fields, average. There is no volume, and the
// day holding just "bad" must be dropped.
const QString overseasAnswer = QStringLiteral(
    "var _market=({\"result\":{\"status\":{\"code\":0},\"data\":{\"CL\":["
    "[[\"2026-12-16\",\"a\",\"b\",\"c\",\"06:00\",\"70.1\",\"\",\"\",\"70.0\"],[\"06:01\",\"70.2\",\"\",\"\",\"70.1\"]],"
    "[[\"2026-12-15\",\"a\",\"b\",\"c\",\"06:00\",\"69.1\",\"\",\"\",\"69.0\"]],"
    "[[\"bad\"]]]}}});");

// The history script: day segments between one pair of double quotes.
QString shareAnswer()
{
    // The 242-row day comes first and is the newer one. The trailing comma leaves an empty last
    // segment, which must not count as a day. Both payloads go into one arg() call, so text in the
    // first cannot be mistaken for a placeholder of the second.
    return QStringLiteral("var KLC_ML_sh600519=\"%1,%2,\";\n")
        .arg(compactVector("136-level0-242.json").payload, compactVector("136-level1-5.json").payload);
}

// The failure text, with the history's own "not offered" error as "unavailable: <what>".
QString parseFailure(const QString &answer, const QString &symbol)
{
    // The specific handler has to come before the general one, or the "not offered" error would
    // lose its prefix and could not be told from other messages.
    try {
        Orvel::parseIntradayHistory(answer, Instrument{symbol, {}});
    } catch (const IntradayHistoryUnavailable &e) {
        return QStringLiteral("unavailable: ") + QString::fromUtf8(e.what());
    } catch (...) {
        return failureText(std::current_exception());
    }
    // Reached when the parser returned days, so a table row that expects a failure message does
    // not match.
    return QStringLiteral("no error");
}

QStringList days(const QList<IntradaySeries> &series)
{
    QStringList result;
    for (const IntradaySeries &s : series)
        result.append(s.day);
    return result;
}

// Takes QJsonValue so that tests can pass texts and nulls where a number belongs; the default
// average and volume are usable values.
QJsonObject row(const QJsonValue &price, const QJsonValue &average = 10.0, const QJsonValue &volume = 100.0)
{
    return QJsonObject{{"price", price}, {"avg_price", average}, {"volume", volume}};
}

// The price encodes the row number, so price 131 identifies row 121. Just the first row carries
// the date. The count must be at least 1, because first() needs an element.
QList<QJsonObject> pricedRows(int count)
{
    QList<QJsonObject> rows;
    for (int i = 0; i < count; ++i)
        rows.append(row(10.0 + i));
    rows.first().insert("date", "2024-03-11T00:00:00.000Z");
    return rows;
}

} // namespace

// The fixture sits in an optional because each test needs a new one: the checks on the number of
// requests rely on a recording that starts empty.
class TestIntradayHistory : public QObject
{
    Q_OBJECT

    std::optional<QuoteServiceFixture> service;

    // Waits for the asynchronous call and returns either its days or its error, so tests can
    // examine a failure without catching it.
    Outcome<QList<IntradaySeries>> load(const QString &symbol)
    {
        return awaited(Orvel::intradayHistory(Instrument{symbol, {}}, {}));
    }

private slots:
    // Qt Test calls this before each test function and before each data row, and cleanup()
    // afterwards even when the row failed.
    void init()
    {
        service.emplace({"futuresDataHost", "financeHost", "stockHost", "chartServiceHost"});
        // Requests without a route get a 404, so a wrong address shows up as a failed request. The
        // tests for passed-on request failures use this by setting no route.
        service->setFallback([](const FakeQuoteService::Request &) {
            return FakeQuoteService::Response{404, "none", {}, 0};
        });
    }

    void cleanup() { service.reset(); }

    // ---- A-share days --------------------------------------------------------------

    void shareRowsAreLabelledByIndex_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("points");
        QTest::addColumn<double>("price120");
        QTest::addColumn<double>("lastPrice");
        // The row with index 120 has price 10 + 120 = 130, and the last one 10 + 240 = 250.
        QTest::newRow("241 rows, one per minute") << 241 << 241 << 130.0 << 250.0;
        // With exactly 242 rows the one at index 120 is dropped. Point 120 then comes from row 121
        // with price 131, and the last point from row 241 with price 251.
        QTest::newRow("242 rows lose the 121st") << 242 << 241 << 131.0 << 251.0;
        // Any surplus other than one row is cut at the end, so nothing is taken from the middle
        // and point 120 keeps price 130.
        QTest::newRow("250 rows keep the first 241") << 250 << 241 << 130.0 << 250.0;
        // The 0.0 is a filler; a day of five points has no point 120 and the test skips that
        // check.
        QTest::newRow("5 rows") << 5 << 5 << 0.0 << 14.0;
    }

    void shareRowsAreLabelledByIndex()
    {
        QFETCH(int, count);
        QFETCH(int, points);
        QFETCH(double, price120);
        QFETCH(double, lastPrice);
        const auto day = ShareHistoryDay::fromRows(pricedRows(count));
        QVERIFY(day);
        QCOMPARE(day->day, QString("2024-03-11"));
        QCOMPARE(day->points.size(), points);
        for (int i = 0; i < points; ++i) {
            QCOMPARE(day->points.at(i).id, i);
            // The time comes from the position in the fixed list of trading minutes and not from
            // the row, which holds no time.
            QCOMPARE(day->points.at(i).time, IntradayTimeline::stockMinutes().at(i));
        }
        if (points > 120)
            QCOMPARE(day->points.at(120).price, price120);
        QCOMPARE(day->points.last().price, lastPrice);
    }

    void shareRowsWithoutPriceKeepTheLabelsOfTheOthers()
    {
        QList<QJsonObject> rows = pricedRows(8);
        // Rows 1 to 4 have a zero, negative, textual and null price. They give no point, but they
        // still use up their minute, so row 5 stays at 09:35 and does not move up to 09:31.
        rows[1] = row(0.0);
        rows[2] = row(-1.0);
        rows[3] = row("12.5");
        rows[4] = row(QJsonValue());
        // A zero average counts as missing while a zero volume is a real value and is kept.
        rows[5] = row(15.0, 0.0, 0.0);
        // An average given as text and a negative volume become empty without costing the point,
        // since its price is good.
        rows[6] = row(16.0, "16", -5.0);
        const auto day = ShareHistoryDay::fromRows(rows);
        QVERIFY(day);
        const QList<IntradayPoint> expected{{0, "09:30", 10, 10, 100},
                                           {5, "09:35", 15, std::nullopt, 0},
                                           {6, "09:36", 16, std::nullopt, std::nullopt},
                                           {7, "09:37", 17, 10, 100}};
        QCOMPARE(day->points, expected);
    }

    void shareDaysWithNothingUsableGiveNone()
    {
        QList<QJsonObject> undated = pricedRows(3);
        // The prices remain usable here, so the missing date alone must make the day unreadable.
        undated.first().remove("date");
        QVERIFY(!ShareHistoryDay::fromRows(undated));
        QList<QJsonObject> unpriced = pricedRows(2);
        // Overwriting just the price keeps the date of the first row, so this refusal is due to
        // the prices.
        unpriced[0].insert("price", 0.0);
        unpriced[1] = row(QJsonValue());
        QVERIFY(!ShareHistoryDay::fromRows(unpriced));
        QVERIFY(!ShareHistoryDay::fromRows({}));
    }

    void aShareHistoryScriptGivesItsDaysOldestFirst()
    {
        service->route(sharePath, {200, shareAnswer().toUtf8(), {}, 0});
        const auto outcome = load("sh600519");
        QVERIFY2(outcome.value, qPrintable(failureText(outcome.error)));
        const QList<IntradaySeries> &series = *outcome.value;
        QCOMPARE(days(series), QStringList({"2024-03-08", "2024-03-11"}));
        QCOMPARE(service->requests().size(), 1);
        QCOMPARE(service->requests().at(0).path, sharePath);

        // The older day has five rows, labelled 09:30 to 09:34.
        QCOMPARE(series.at(0).points.size(), 5);
        QCOMPARE(series.at(0).points.last().time, QString("09:34"));

        // The full day: 242 decoded rows, the 121st dropped, 09:30 … 11:29 and 13:00 … 15:00.
        const QJsonArray rows = compactVector("136-level0-242.json").rows;
        const IntradaySeries &full = series.at(1);
        QCOMPARE(full.points.size(), 241);
        QCOMPARE(full.points.at(119).time, QString("11:29"));
        QCOMPARE(full.points.at(120).time, QString("13:00"));
        QCOMPARE(full.points.last().time, QString("15:00"));
        for (int i = 0; i < 241; ++i) {
            // From point 120 on the source index is one ahead, because the source row at index 120
            // was dropped: point 120 at 13:00 is compared with row 121.
            const QJsonObject source = rows.at(i < 120 ? i : i + 1).toObject();
            QCOMPARE(full.points.at(i).id, i);
            QCOMPARE(full.points.at(i).price, source.value("price").toDouble());
            QCOMPARE(full.points.at(i).volume, std::optional<double>(source.value("volume").toDouble()));
        }
    }

    // ---- futures days --------------------------------------------------------------

    void futuresDaysComeOldestFirstWithoutTheBadOnes_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("days");
        QTest::addColumn<IntradayPoint>("firstOfLastDay");
        // The first row gives its time as 21:00:00 and the point has 21:00. Price, average and
        // volume are the next three fields. The undated third day is missing from the expected
        // list.
        QTest::newRow("domestic") << "nf_RB2601" << domesticPath << "symbol=RB2601" << domesticAnswer
                                  << QStringList{"2026-12-14", "2026-12-15", "2026-12-16"}
                                  << IntradayPoint{0, "21:00", 3510, 3509, 5};
        // The empty volume is deliberate: these rows have no volume field, and that must not turn
        // into 0.
        QTest::newRow("overseas") << "hf_CL" << overseasPath << "symbol=CL&callback=var%20_market=" << overseasAnswer
                                  << QStringList{"2026-12-15", "2026-12-16"}
                                  << IntradayPoint{0, "06:00", 70.1, 70.0, std::nullopt};
    }

    void futuresDaysComeOldestFirstWithoutTheBadOnes()
    {
        QFETCH(QString, symbol);
        QFETCH(QString, path);
        QFETCH(QString, query);
        QFETCH(QString, answer);
        QFETCH(QStringList, days);
        QFETCH(IntradayPoint, firstOfLastDay);
        service->route(path, {200, answer.toUtf8(), {}, 0});
        const auto outcome = load(symbol);
        QVERIFY2(outcome.value, qPrintable(failureText(outcome.error)));
        // The fetched variable hides the helper of the same name, so the helper needs the leading
        // colons.
        QCOMPARE(::days(*outcome.value), days);
        // The last series is the newest day, which has two rows in both answers.
        QCOMPARE(outcome.value->last().points.size(), 2);
        QCOMPARE(outcome.value->last().points.first(), firstOfLastDay);
        QCOMPARE(service->requests().size(), 1);
        QCOMPARE(service->requests().at(0).path, path);
        QCOMPARE(service->requests().at(0).query, query);
    }

    // ---- failures ------------------------------------------------------------------

    void failuresCarryTheirMessages_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("message");
        // Three outcomes are kept apart: the data cannot be located in the text, the data was read
        // but holds no usable day, and the source offers no history for the symbol.
        const QString unavailable = "历史分时暂不可用";
        const QString none = "Orvel暂无有效历史分时";
        const QString noHistory = "unavailable: Orvel未提供该品种的历史分时";

        QTest::newRow("domestic without brackets") << "var _market=null;" << "nf_RB2601" << unavailable;
        // Both brackets exist but in the wrong order; cutting from the first opening to the last
        // closing one would give a negative length.
        QTest::newRow("domestic close before open") << "]x[" << "nf_RB2601" << unavailable;
        // Overseas answers are cut at braces, so a text with brackets alone has no beginning,
        // although it would do for a domestic symbol.
        QTest::newRow("overseas without braces") << "var _market=[[[]]];" << "hf_CL" << unavailable;
        QTest::newRow("share without quotes") << "var x=1;" << "sh600519" << unavailable;
        QTest::newRow("share with one quote") << "var x=\";" << "sh600519" << unavailable;
        // The brackets are found, so the trailing comma is left for the JSON parser to reject, and
        // its error is passed on.
        QTest::newRow("domestic invalid JSON") << "([[[1,]]])" << "nf_RB2601" << "json";
        QTest::newRow("overseas invalid JSON") << "({\"result\":})" << "hf_CL" << "json";
        QTest::newRow("domestic root of another shape") << "([1,2])" << "nf_RB2601" << none;
        QTest::newRow("domestic without days") << "([])" << "nf_RB2601" << none;
        // The first day has no date and the second has a row that is too short, so both are
        // dropped and nothing remains.
        QTest::newRow("domestic days all bad") << "([[[\"21:00\",\"1\",\"1\",\"1\"]],[[\"x\"]]])" << "nf_RB2601" << none;
        // Data that is null or missing inside a result means "not offered". Data without the
        // requested code, or an answer without a result, counts as having no usable days.
        QTest::newRow("overseas data null") << "({\"result\":{\"data\":null}})" << "hf_CL" << noHistory;
        QTest::newRow("overseas data missing") << "({\"result\":{\"status\":{}}})" << "hf_CL" << noHistory;
        QTest::newRow("overseas without its code") << "({\"result\":{\"data\":{\"GC\":[]}}})" << "hf_CL" << none;
        QTest::newRow("overseas days of another shape") << "({\"result\":{\"data\":{\"CL\":[[1]]}}})" << "hf_CL" << none;
        QTest::newRow("overseas without result") << "({\"data\":null})" << "hf_CL" << none;
        // Two segments that cannot be decoded and an empty one are skipped one by one, so the
        // failure is "no days" and not a decoding error.
        QTest::newRow("share segments decode to nothing") << "var x=\"abc,,def\";" << "sh600519" << none;
        QTest::newRow("share without segments") << "var x=\"\";" << "sh600519" << none;
    }

    void failuresCarryTheirMessages()
    {
        QFETCH(QString, answer);
        QFETCH(QString, symbol);
        QFETCH(QString, message);
        QCOMPARE(parseFailure(answer, symbol), message);
    }

    void hongKongHasNoHistoryAndAsksNothing()
    {
        const auto outcome = load("rt_hk00700");
        QVERIFY(outcome.errorAs<IntradayHistoryUnavailable>());
        QCOMPARE(IntradayHistoryUnavailable::message(), QString("Orvel未提供该品种的历史分时"));
        // The refusal must come before any network access; a request would have been recorded here
        // even with the 404 fallback.
        QVERIFY(service->requests().isEmpty());
    }

    void requestFailuresPassThrough_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("message");
        QTest::newRow("share") << "sh600519" << "request failure";
        QTest::newRow("domestic") << "nf_RB2601" << "request failure";
        // The symbol becomes part of the path, so a slash in it would change the address. It is
        // refused before a request is made.
        QTest::newRow("unsafe symbol") << "sh600519/x" << "无效行情地址";
    }

    void requestFailuresPassThrough()
    {
        QFETCH(QString, symbol);
        QFETCH(QString, message);
        QCOMPARE(failureText(load(symbol).error), message);
        // Works in both directions: a refused address sends nothing, and a failed request must
        // really have been sent.
        QCOMPARE(service->requests().isEmpty(), message == "无效行情地址");
    }

    void usDaysComeFromTheMinuteLineService_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("stock");
        // The prefix is removed, letters become upper case and $ turns into a dot, so gb_brk$b
        // asks for BRK.B. The index gets a leading dot instead.
        QTest::newRow("stock") << "gb_brk$b" << "symbol=BRK.B&day=5" << true;
        QTest::newRow("index") << "gb_ndx" << "symbol=.NDX&day=5" << false;
    }

    void usDaysComeFromTheMinuteLineService()
    {
        QFETCH(QString, symbol);
        QFETCH(QString, query);
        QFETCH(bool, stock);
        const QString path = "/usstock/api/jsonp.php/var%20_market=/US_MinlineNService.getMinline";
        // Days are separated by a space, with the newest first, and each has a single row.
        const QString answer = "var _market=\"2026-12-15,09:30,100,10,252 2026-12-14,09:30,100,10,250.5\";";
        service->route(path, {200, answer.toUtf8(), {}, 0});
        const auto outcome = load(symbol);
        QVERIFY2(outcome.value, qPrintable(failureText(outcome.error)));
        // The direct parser call with the expected stock flag serves as reference, so this covers
        // the hand-over of answer and flag; the next check fixes the order of the days.
        QCOMPARE(*outcome.value, Orvel::parseUSIndexIntraday(answer, std::nullopt, stock));
        QCOMPARE(days(*outcome.value), QStringList({"2026-12-14", "2026-12-15"}));
        QCOMPARE(service->requests().size(), 1);
        QCOMPARE(service->requests().at(0).path, path);
        QCOMPARE(service->requests().at(0).query, query);
    }

    void theYahooIndexGivesItsDaysUnchanged()
    {
        const QByteArray body = fixture("yahoo/intraday-5d.json");
        // %5E is the encoded ^ of the index symbol. If gb_nxtq were sent to the US minute-line
        // service like the other gb_ symbols, it would meet the 404.
        service->route("/v8/finance/chart/%5ENXTQ", {200, body, {}, 0});
        const auto outcome = load("gb_nxtq");
        QVERIFY2(outcome.value, qPrintable(failureText(outcome.error)));
        QCOMPARE(*outcome.value, YahooIndex::parseIntraday(body));
    }

    // Every prefix of every answer, and random text, ends in days or a reported failure.
    void noInputCrashesTheParser()
    {
        const QList<std::pair<QString, QString>> cases{
            {domesticAnswer, "nf_RB2601"}, {overseasAnswer, "hf_CL"}, {shareAnswer(), "sh600519"}};
        // QFAIL returns from the lambda only, so the loops go on and further failing texts are
        // reported as well. Parsed days and known errors are both fine; just the text "other" is a
        // failure.
        auto check = [](const QString &text, const QString &symbol) {
            if (parseFailure(text, symbol) == "other")
                QFAIL(qPrintable("unexpected error for " + text));
        };
        for (const auto &[answer, symbol] : cases)
            for (const QString &cut : everyCut(answer))
                check(cut, symbol);

        // Pieces of real answers get random texts past the search for brackets, braces and quotes
        // more often than random characters would.
        const QStringList tokens{"[", "]", "{", "}", ",", ":", "\"", "\"result\"", "\"data\"", "\"CL\"", "null",
                                 "\"21:00\"", "\"2026-12-16\"", "1", "-1", "A", "/", "+"};
        // The global generator gives different texts in each run, so the text printed with a
        // failure is what is needed to repeat it. Each text is tried with all three symbols,
        // because the symbol selects the parser.
        for (const QString &text : randomTokenTexts(*QRandomGenerator::global(), 3000, tokens))
            for (const auto &entry : cases)
                check(text, entry.second);
    }
};

QTEST_GUILESS_MAIN(TestIntradayHistory)
#include "tst_intradayhistory.moc"
