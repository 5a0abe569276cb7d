/*
 * Tests the Hong Kong stock source: reading its stock list, its daily candles and the minute line
 * of one trading day. Parser tests hand text or rows straight to HKStocks and compare a compact
 * text of the result, or of the error, with the expected one. Request tests route answers by path
 * through a fake service that records what it was asked, so the path, query, number and order of
 * requests can be checked. A new fixture is made before every test run and dropped after it, so
 * routes and recorded requests do not carry over. The closing test feeds damaged and random text
 * to the parsers.
 */
#include "Awaited.h"
#include "ErrorText.h"
#include "ParserRobustness.h"
#include "QuoteServiceFixture.h"
#include "SeriesText.h"
#include "TestData.h"
#include "market/quotes/MarketError.h"
#include "platform/JsonFields.h"
#include "market/instruments/HKStockSymbol.h"
#include "sources/foreign/HKStocks.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Compared with the recorded path, which keeps the encoded blank and leaves out the query; the
// symbol is checked separately in the query field.
const QString minutePath = QStringLiteral("/hkstock/api/jsonp.php/var%20_market=/HK_StockService.getHKMinline");
const QString dailyPath = QStringLiteral("/stock/hkstock/00700/klc_kl.js");
// There is no question mark, so the symbol list belongs to the path and the query stays empty.
const QString quotePath = QStringLiteral("/list=rt_hk00700");

// The first row carries its numbers as text, the second as JSON numbers. Both forms have to be
// read, giving 380.2/380.1/1000 and 380.4/380.2/2000 as price, average and volume.
const QByteArray minuteAnswer =
    "var t1=({\"result\":{\"status\":{\"code\":0},\"data\":["
    "{\"m\":\"09:30:00\",\"p\":\"380.2\",\"avg_p\":\"380.1\",\"v\":\"1000\"},"
    "{\"m\":\"09:31:00\",\"p\":380.4,\"avg_p\":380.2,\"v\":2000}]}});";

// Only the symbol and the day vary. An empty date leaves its field in place, so the fields after
// it do not shift.
QByteArray quoteLine(const QString &symbol, const QString &date)
{
    return QStringLiteral("var hq_str_%1=\"TENCENT,腾讯控股,380.000,378.400,385.000,376.200,382.600,4.200,1.110,"
                          "382.400,382.600,8812345678.000,23100000,0,0,0,0,%2,16:08\";\n")
        .arg(symbol, date)
        .toUtf8();
}

// A packed payload paired with the candles it must decode to, in the same order.
struct DailyVector
{
    QString payload;
    QList<Candle> candles;
};

// The compact daily bars of the decoder's own fixture with the candles they stand for.
DailyVector dailyVector()
{
    const CompactVector compact = compactVector("1479-daily-6.json");
    DailyVector vector{compact.payload, {}};
    for (const QJsonValue &value : compact.rows) {
        const QJsonObject row = value.toObject();
        // The first ten characters of the row's date are the day: 2024-03-08T00:00:00.000Z becomes
        // 2024-03-08. A missing number reads as 0, and the last member stays empty because daily
        // bars carry no source symbol.
        vector.candles.append(Candle{row.value(u"date").toString().left(10), row.value(u"open").toDouble(),
                                     row.value(u"high").toDouble(), row.value(u"low").toDouble(),
                                     row.value(u"close").toDouble(), row.value(u"volume").toDouble(), std::nullopt});
    }
    return vector;
}

// Puts the payload between the only two quotes of the script. The comment after it makes sure the
// parser stops at the closing quote and does not take the rest of the text.
QString dailyScript(const QString &payload)
{
    return QStringLiteral("var KLC_KL_00700=\"") + payload + QStringLiteral("\";\n/* 2024 */");
}

// Open and volume are JSON values so that a row can hold text where a number belongs. An undefined
// volume leaves the key out altogether, which is a different case from a volume of 0.
QJsonObject dailyRow(const char *date, QJsonValue open, double high, double low, double close, QJsonValue volume)
{
    QJsonObject row{{"date", QString::fromLatin1(date)}, {"open", open}, {"high", high}, {"low", low}, {"close", close}};
    if (!volume.isUndefined())
        row.insert("volume", volume);
    return row;
}

} // namespace

class TestHKStocksFeed : public QObject
{
    Q_OBJECT

    std::optional<QuoteServiceFixture> service;

private slots:
    // Runs before each data row as well, so a count of requests in a test starts from zero.
    void init() { service.emplace({"stockHost", "financeHost", "realtimeHost"}); }
    void cleanup() { service.reset(); }

    // ---- stock list ------------------------------------------------------------------

    void stockListRows_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("expected");
        // Three of seven rows survive. HK5 is padded to rt_hk00005 and its numeric English name
        // counts as none; bare digits need all five, so 700 is dropped, as are a missing or empty
        // name and a numeric symbol. The second rt_hk00700 stays, since this step does not remove
        // duplicates.
        QTest::newRow("rows normalised, bad ones skipped")
            << QByteArray(R"([{"symbol":"00700","name":"腾讯控股","engname":"Tencent"},
                             {"symbol":"HK5","name":"汇丰控股","engname":7},
                             {"symbol":"700","name":"短代码"},
                             {"symbol":"rt_hk09988"},
                             {"symbol":9988,"name":"数字代码"},
                             {"symbol":"00001","name":""},
                             {"symbol":"rt_hk00700","name":"重复"}])")
            << "rt_hk00700 腾讯控股 Tencent|rt_hk00005 汇丰控股 -|rt_hk00700 重复 -";
        QTest::newRow("empty list") << QByteArray("[]") << "";
        QTest::newRow("root object") << QByteArray(R"({"symbol":"00700","name":"x"})") << "港股目录格式异常";
        // An object with unusable fields is merely skipped, but an element of another type fails
        // the whole list, including the good row before it.
        QTest::newRow("element not an object") << QByteArray(R"([{"symbol":"00700","name":"x"},"00005"])")
                                               << "港股目录格式异常";
        QTest::newRow("not JSON") << QByteArray("[{\"symbol\":") << "json";
    }

    void stockListRows()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, expected);
        QString actual;
        // Broken JSON and a wrong format may arrive as different exception types, so everything is
        // caught and turned into text; a JSON failure reads as json.
        try {
            QStringList rows;
            for (const CatalogEntry &entry : HKStocks::entries(data)) {
                QCOMPARE(entry.market, QString("港股"));
                QCOMPARE(entry.kind, QString("股票"));
                rows.append(entry.instrument.symbol + u' ' + entry.instrument.name + u' '
                            + entry.englishName.value_or("-"));
            }
            actual = rows.join(u'|');
        } catch (...) {
            actual = failureText(std::current_exception());
        }
        QCOMPARE(actual, expected);
    }

    void theBundledListIsReadAndABrokenOneIsEmpty()
    {
        const QList<CatalogEntry> &bundled = HKStocks::bundledEntries();
        QVERIFY(bundled.size() >= 20);
        QSet<QString> symbols;
        for (const CatalogEntry &entry : bundled) {
            // Normalising a listed symbol must give it back unchanged, so the list already holds
            // symbols in their final form.
            QCOMPARE(HKStocks::symbol(entry.instrument.symbol), std::optional(entry.instrument.symbol));
            QVERIFY(!entry.instrument.name.isEmpty());
            symbols.insert(entry.instrument.symbol);
        }
        // The set drops repeats, so equal sizes prove that no symbol is listed twice.
        QCOMPARE(symbols.size(), bundled.size());
        QVERIFY(bundled.contains(CatalogEntry{Instrument{"rt_hk00700", "腾讯控股"}, "港股", "股票", "Tencent Holdings"}));
        // Compares addresses, not contents: both calls must hand out the same list object, which
        // is what allows a reference to it to be kept.
        QCOMPARE(&HKStocks::bundledEntries(), &bundled);

        QTemporaryDir dir;
        const QString broken = dir.filePath("broken.json");
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The closing bracket is missing on purpose. The same kind of text makes entries() throw,
        // while readEntries() has to turn it into an empty list.
        file.write(R"([{"symbol":"00700","name":"腾讯控股"})");
        // Closing writes out the buffered bytes; without it the reader could find an empty file
        // and the check would pass for the wrong reason.
        file.close();
        QVERIFY(HKStocks::readEntries(broken).isEmpty());
        QVERIFY(HKStocks::readEntries(dir.filePath("missing.json")).isEmpty());
        // A directory exists but cannot be read as a file, which is a different failure from a
        // missing path.
        QVERIFY(HKStocks::readEntries(dir.path()).isEmpty());
    }

    // ---- daily candles ---------------------------------------------------------------

    void minuteKLinesAreNeverRequested_data()
    {
        QTest::addColumn<Period>("period");
        QTest::newRow("five") << Period::five;
        QTest::newRow("fifteen") << Period::fifteen;
        QTest::newRow("hour") << Period::hour;
    }

    void minuteKLinesAreNeverRequested()
    {
        QFETCH(Period, period);
        const auto outcome = awaited(HKStocks::candles(Instrument{"rt_hk00700", "腾讯控股"}, period, {}));
        QCOMPARE(outcome.errorAs<MarketError>()->message(), QString("Orvel港股暂不提供分钟 K 线，请选择分时、日 K 或周 K"));
        // The period is refused before anything is sent, so the error cannot come from the
        // service.
        QVERIFY(service->requests().isEmpty());
    }

    void dailyCandlesComeThroughTheDecoder_data()
    {
        QTest::addColumn<Period>("period");
        QTest::newRow("day") << Period::day;
        // The expected candles are the same daily bars as for the day period: candles() does not
        // merge them into weeks.
        QTest::newRow("week asks the same daily bars") << Period::week;
    }

    void dailyCandlesComeThroughTheDecoder()
    {
        QFETCH(Period, period);
        const DailyVector vector = dailyVector();
        service->route(dailyPath, {200, dailyScript(vector.payload).toUtf8(), {}, 0});
        // The request carries the current time in seconds. Reading the clock on both sides of the
        // call gives bounds that hold even if a second passes in between.
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        const auto outcome = awaited(HKStocks::candles(Instrument{"rt_hk00700", "腾讯控股"}, period, {}));
        const qint64 after = QDateTime::currentSecsSinceEpoch();
        QVERIFY(outcome.value);
        QCOMPARE(*outcome.value, vector.candles);

        QCOMPARE(service->requests().size(), 1);
        const auto &request = service->requests()[0];
        QCOMPARE(request.path, dailyPath);
        QVERIFY(request.query.startsWith("d="));
        bool whole = false;
        // The check for the d= prefix has to come first, because sliced(2) needs at least two
        // characters. The flag stays false if anything but a whole number follows.
        const qint64 stamp = request.query.sliced(2).toLongLong(&whole);
        QVERIFY(whole && stamp >= before && stamp <= after);
    }

    void dailyScriptFailures_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("failure");
        // Two failures are told apart: a script without a pair of quotes has no data to offer,
        // while quoted text that yields no candle, even an empty one, has no valid data.
        QTest::newRow("no quotes") << "var KLC_KL_00700=null;" << "港股日 K 暂不可用";
        QTest::newRow("one quote") << "var KLC_KL_00700=\"abc;" << "港股日 K 暂不可用";
        QTest::newRow("undecodable text") << dailyScript("not a payload") << "暂无有效港股日 K";
        QTest::newRow("empty text") << dailyScript("") << "暂无有效港股日 K";
    }

    void dailyScriptFailures()
    {
        QFETCH(QString, script);
        QFETCH(QString, failure);
        try {
            HKStocks::parseCandles(script);
            QFAIL("the script must fail");
        } catch (const MarketError &error) {
            QCOMPARE(error.message(), failure);
        }
    }

    void dailyRowsBecomeCandles_data()
    {
        QTest::addColumn<QJsonArray>("rows");
        QTest::addColumn<QString>("expected");
        // The rows are sorted by date, so 2024-03-07 moves to the front, and the bar without a
        // volume is kept with 0.
        QTest::newRow("newest first comes back oldest first; no volume is 0")
            << QJsonArray{dailyRow("2024-03-08T00:00:00.000Z", 10, 11, 9, 10.5, QJsonValue(QJsonValue::Undefined)),
                          dailyRow("2024-03-07T00:00:00.000Z", 9, 10, 8.5, 9.5, 300)}
            << "2024-03-07 9 10 8.5 9.5 300|2024-03-08 10 11 9 10.5 0";
        // Prices have to fit together: high 10.2 is under close 10.5, an open of 0 is no price,
        // and low 9.5 is over open 9. Only the row of 2024-03-11 passes.
        QTest::newRow("high below close, open 0, low above open skipped")
            << QJsonArray{dailyRow("2024-03-06", 10, 10.2, 9, 10.5, 1), dailyRow("2024-03-07", 0, 11, 9, 10, 1),
                          dailyRow("2024-03-08", 9, 11, 9.5, 10, 1), dailyRow("2024-03-11", 9, 11, 8, 10, 1)}
            << "2024-03-11 9 11 8 10 1";
        // Text is not converted here, unlike in the minute rows. An open of "9" costs the whole
        // row, but a volume of "5" only becomes 0 and the row stays.
        QTest::newRow("prices as text or a date that is no text skipped")
            << QJsonArray{dailyRow("2024-03-07", "9", 11, 8, 10, 1),
                          QJsonObject{{"date", 20240307}, {"open", 9}, {"high", 11}, {"low", 8}, {"close", 10}},
                          dailyRow("2024-03-08", 9, 11, 8, 10, "5")}
            << "2024-03-08 9 11 8 10 0";
        // The sort must be stable: the two rows of 2024-03-08, with volumes 1 and 3, keep their
        // input order and neither replaces the other.
        QTest::newRow("rows of one date all kept in order")
            << QJsonArray{dailyRow("2024-03-08", 9, 11, 8, 10, 1), dailyRow("2024-03-07", 9, 11, 8, 10, 2),
                          dailyRow("2024-03-08", 9, 12, 8, 11, 3)}
            << "2024-03-07 9 11 8 10 2|2024-03-08 9 11 8 10 1|2024-03-08 9 12 8 11 3";
        // The high of 8 is below the open of 9, so no row is left, and that is an error instead of
        // an empty list.
        QTest::newRow("nothing valid") << QJsonArray{dailyRow("2024-03-07", 9, 8, 8, 10, 1)} << "暂无有效港股日 K";
        QTest::newRow("no rows") << QJsonArray{} << "暂无有效港股日 K";
    }

    void dailyRowsBecomeCandles()
    {
        QFETCH(QJsonArray, rows);
        QFETCH(QString, expected);
        QList<QJsonObject> objects;
        for (const QJsonValue &row : rows)
            objects.append(row.toObject());
        QString actual;
        try {
            QStringList bars;
            for (const Candle &c : HKStocks::dailyCandles(objects)) {
                QVERIFY(!c.sourceSymbol);
                // QString::number writes six significant digits by default, so expected values in
                // the table must not need more.
                bars.append(QStringList{c.time, QString::number(c.open), QString::number(c.high), QString::number(c.low),
                                        QString::number(c.close), QString::number(c.volume)}
                                .join(u' '));
            }
            actual = bars.join(u'|');
        } catch (const MarketError &error) {
            actual = error.message();
        }
        QCOMPARE(actual, expected);
    }

    // ---- today's minutes -------------------------------------------------------------

    // The product's three requests: the quote, the minute line, the quote again.
    void theQuoteDayStampsTheMinuteLine_data()
    {
        QTest::addColumn<QByteArray>("firstQuote");
        QTest::addColumn<QByteArray>("secondQuote");
        QTest::addColumn<QString>("expected");
        const QByteArray day16 = quoteLine("rt_hk00700", "2026/12/16");
        // The quote writes its day with slashes, and the series must show it with dashes.
        QTest::newRow("same day") << day16 << day16 << "2026-12-16: 0@09:30=380.2/380.1/1000 1@09:31=380.4/380.2/2000";
        QTest::newRow("the day changes between the reads")
            << day16 << quoteLine("rt_hk00700", "2026/12/17") << "港股交易日切换中，正在重试";
        // The answer is a well-formed quote, but for another symbol, so the second read names no
        // day for this one.
        QTest::newRow("the quote is missing afterwards")
            << day16 << quoteLine("rt_hk00005", "2026/12/16") << "港股交易日切换中，正在重试";
        QTest::newRow("the quote is missing before") << quoteLine("rt_hk00005", "2026/12/16") << day16
                                                     << "港股交易日切换中，正在重试";
        QTest::newRow("a quote without a day") << quoteLine("rt_hk00700", "") << quoteLine("rt_hk00700", "")
                                               << "港股交易日切换中，正在重试";
        // An empty quote is a failed read with its own message, not a day that is about to change.
        QTest::newRow("the quote read fails") << QByteArray("var hq_str_rt_hk00700=\"\";") << day16
                                              << "未获得有效行情，请检查代码或稍后重试";
    }

    void theQuoteDayStampsTheMinuteLine()
    {
        QFETCH(QByteArray, firstQuote);
        QFETCH(QByteArray, secondQuote);
        QFETCH(QString, expected);
        // Both quote reads use the same path, so only a counter can tell the first from the
        // second.
        int quoteReads = 0;
        // The lambda refers to locals of this function, so it must not be called after the
        // function returns; the call is awaited before that.
        service->setFallback([&](const FakeQuoteService::Request &request) {
            if (request.path == minutePath)
                return FakeQuoteService::Response{200, minuteAnswer, {}, 0};
            return FakeQuoteService::Response{200, ++quoteReads == 1 ? firstQuote : secondQuote, {}, 0};
        });
        const auto outcome = awaited(HKStocks::intraday(Instrument{"rt_hk00700", "腾讯控股"}, {}));
        if (outcome.value)
            QCOMPARE(describedPoints(*outcome.value), expected);
        else
            QCOMPARE(failureText(outcome.error), expected);

        if (quoteReads == 1)
            return; // a failed first read ends the call
        const auto &requests = service->requests();
        // The quote is read on both sides of the minute line because the minute rows name no day.
        // Only when both reads agree on one can the rows be given that day.
        QCOMPARE(requests.size(), 3);
        QCOMPARE(requests[0].path, quotePath);
        QCOMPARE(requests[1].path, minutePath);
        QCOMPARE(requests[1].query, QString("symbol=00700"));
        QCOMPARE(requests[2].path, quotePath);
    }

    void aCancelledMinuteLineEndsCancelled()
    {
        // The minute line is held back for 400 ms, which leaves time to cancel while it is still
        // under way.
        service->setFallback([](const FakeQuoteService::Request &request) {
            if (request.path == minutePath)
                return FakeQuoteService::Response{200, minuteAnswer, {}, 400};
            return FakeQuoteService::Response{200, quoteLine("rt_hk00700", "2026/12/16"), {}, 0};
        });
        CancelSource source;
        // Cancelled once the minute line, asked after the quote, is on its way.
        connect(&*service, &FakeQuoteService::requested, this, [&] {
            // The second request is the minute line. Waiting for the count instead of a fixed time
            // ties the cancel to that request however fast the first one was.
            if (service->requests().size() == 2)
                source.cancel();
        });
        // The call is started here and awaited only afterwards. The signal has to be connected
        // before this line, or the second request could be missed.
        auto pending = capture(HKStocks::intraday(Instrument{"rt_hk00700", "腾讯控股"}, source.token()));
        QVERIFY(awaited<IntradaySeries>(pending).cancelled());
        // Still two requests: after the cancel the closing quote read is not sent.
        QCOMPARE(service->requests().size(), 2);
    }

    void minuteRows_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("expected");
        const auto wrap = [](const QString &rows) { return QStringLiteral("var x=({\"result\":{\"data\":[") + rows + "]}});"; };
        // Ids are counted before rows of one minute are merged: 09:30:00 takes 0, 09:30:40 takes 1
        // and replaces it, and 09:31 gets 2. Seconds are cut off to find the minute.
        QTest::newRow("the later row of one minute wins with its own id")
            << wrap(R"({"m":"09:30:00","p":10,"v":1},{"m":"09:30:40","p":11,"avg_p":10.5,"v":2},{"m":"09:31:00","p":12})")
            << "2026-12-16: 1@09:30=11/10.5/2 2@09:31=12/-/-";
        // Skipped rows use up no id, so the fourth row becomes 0. Text is read as a price only
        // without blanks around it: " 12.5" is dropped and "12.5" is kept.
        QTest::newRow("price 0 or unreadable skipped, text price read")
            << wrap(R"({"m":"09:30","p":0},{"m":"09:31","p":"abc"},{"m":"09:32","p":" 12.5"},{"m":"09:33","p":"12.5"})")
            << "2026-12-16: 0@09:33=12.5/-/-";
        // An average must be above 0 to count, but a volume of 0 is a real value, so "0" gives 0
        // while -5 gives none. Neither costs the row its price.
        QTest::newRow("average 0 and negative volume are none")
            << wrap(R"({"m":"09:30","p":10,"avg_p":0,"v":-5},{"m":"09:31","p":10,"avg_p":"x","v":"0"})")
            << "2026-12-16: 0@09:30=10/-/- 1@09:31=10/-/0";
        QTest::newRow("times that are no HH:mm label or no text")
            << wrap(R"({"m":"9:30","p":10},{"m":930,"p":10},{"m":"24:00","p":10},{"p":10},{"m":"13:00","p":10})")
            << "2026-12-16: 0@13:00=10/-/-";
        QTest::newRow("no valid row") << wrap(R"({"m":"09:30","p":-1})") << "暂无有效港股分时";
        QTest::newRow("empty array") << wrap("") << "暂无有效港股分时";
        QTest::newRow("no brackets") << "var x=({\"result\":null});" << "港股分时暂不可用";
        QTest::newRow("closing before opening") << "] var x = [" << "港股分时暂不可用";
        // The inner array closes first, so the rows have to be cut at the last closing bracket. A
        // cut at the first one would leave broken JSON and the result would be json.
        QTest::newRow("elements that are no objects") << wrap(R"({"m":"09:30","p":10},[1])") << "港股分时暂不可用";
        QTest::newRow("invalid JSON") << "var x=[{\"m\":\"09:30\",];" << "json";
    }

    void minuteRows()
    {
        QFETCH(QString, answer);
        QFETCH(QString, expected);
        QString actual;
        try {
            actual = describedPoints(HKStocks::parseIntraday(answer, "2026-12-16"));
        } catch (...) {
            actual = failureText(std::current_exception());
        }
        QCOMPARE(actual, expected);
    }

    // Any text ends in a result or in one of the parsers' own errors, never in a crash.
    void noInputBreaksTheParsers()
    {
        QStringList inputs;
        QFile list(QStringLiteral(":/HKStocks.json"));
        QVERIFY(list.open(QIODevice::ReadOnly));
        const QString wholeList = QString::fromUtf8(list.readAll());
        for (const QString &whole : {QString::fromUtf8(minuteAnswer), dailyScript(dailyVector().payload), wholeList})
            inputs.append(everyCut(whole));
        // A fixed seed gives the same texts on every run, so a failure can be repeated.
        QRandomGenerator random(20261216);
        // The last two bytes are not valid UTF-8 on their own, and fromUtf8 turns them into
        // replacement characters.
        const QByteArray alphabet = "[]{}\",:-.0123456789mpv_avgABCxyz+/ \x80\xff";
        for (const QByteArray &bytes : randomBytes(random, 2000, alphabet))
            inputs.append(QString::fromUtf8(bytes));

        // The messages of all three parsers are pooled, so this does not show which parser raised
        // which error.
        const QStringList known{"港股分时暂不可用", "暂无有效港股分时", "港股日 K 暂不可用", "暂无有效港股日 K",
                                "港股目录格式异常", "json"};
        // A failed QVERIFY returns only from the lambda it stands in. The test is marked as
        // failed, but the loop goes on to the next input.
        const auto check = [&](auto &&parse) {
            try {
                parse();
            } catch (...) {
                const QString failure = failureText(std::current_exception());
                QVERIFY2(known.contains(failure), qPrintable(failure));
            }
        };
        for (const QString &input : inputs) {
            check([&] {
                const IntradaySeries series = HKStocks::parseIntraday(input, "2026-12-16");
                QVERIFY(!series.points.isEmpty());
            });
            check([&] {
                const QList<Candle> candles = HKStocks::parseCandles(input);
                // The same price rules as in the row tests, now for whatever the decoder makes of
                // damaged text: a positive low, and open and close between low and high.
                for (const Candle &c : candles)
                    QVERIFY(c.low > 0 && c.low <= std::min(c.open, c.close) && c.high >= std::max(c.open, c.close));
            });
            // The result is not looked at, since an empty list is valid here; only the kind of
            // error matters.
            check([&] { HKStocks::entries(input.toUtf8()); });
        }
    }
};

// Runs the tests on a core application, which gives the requests an event loop without needing a
// display. The moc file is included because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestHKStocksFeed)
#include "tst_hkstocksfeed.moc"
