/*
 * Tests the US minute line for indices and stocks, the addresses built for its service and the
 * catalogue rows of the indices. Parser tests turn a list of day series, or the error message,
 * into one line of text and compare that. Request tests answer from a fake service that is set up
 * again before every test run, and check the recorded path and query too. Whether a symbol is an
 * index or a stock decides if averages are kept, so both kinds are run through the same data.
 */
#include "Awaited.h"
#include "ParserRobustness.h"
#include "QuoteServiceFixture.h"
#include "SeriesText.h"
#include "market/instruments/USIndices.h"
#include "market/quotes/MarketError.h"
#include "sources/foreign/OrvelUSIndex.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

const QString minutePath = QStringLiteral("/usstock/api/jsonp.php/var%20_market=/US_MinlineNService.getMinline");

// Series as "day: id@time=price/average/volume …; day: …".
QString described(const QList<IntradaySeries> &series)
{
    QStringList days;
    for (const IntradaySeries &s : series)
        days.append(describedPoints(s));
    return days.join(QStringLiteral("; "));
}

// Gives the error message in place of the series, so one expected column serves both outcomes.
// Other exception types are not caught and would fail the test.
QString outcomeText(const QString &answer, const std::optional<QString> &day, bool stock)
{
    try {
        return described(Orvel::parseUSIndexIntraday(answer, day, stock));
    } catch (const MarketError &error) {
        return error.message();
    }
}

// The parser reads what stands between the two quotes, so a payload must not contain a quote
// itself.
QString wrapped(const QString &payload)
{
    return QStringLiteral("var hq_str_minline=\"") + payload + QStringLiteral("\";\n");
}

} // namespace

class TestUSIndices : public QObject
{
    Q_OBJECT

    std::optional<QuoteServiceFixture> service;

private slots:
    void init() { service.emplace({"stockHost"}); }
    void cleanup() { service.reset(); }

    void catalogRowsFollowTheTable()
    {
        const QList<CatalogEntry> entries = USIndices::entries();
        QCOMPARE(entries.size(), USIndices::products().size());
        for (qsizetype i = 0; i < entries.size(); ++i) {
            const auto &product = USIndices::products()[i];
            // The extra parentheses are needed: without them the commas inside the braces would
            // split the value into several macro arguments.
            QCOMPARE(entries[i], (CatalogEntry{Instrument{product.symbol, product.name}, QStringLiteral("海外指数"),
                                               QStringLiteral("指数"), std::nullopt}));
        }
        QCOMPARE(entries[0].instrument.symbol, QString("gb_ixic"));
    }

    void addressesOfTheUSMarketService_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("parameters");
        QTest::addColumn<QString>("tail");
        // An index symbol loses its gb_ prefix, is put in upper case and gets a leading dot:
        // gb_ixic becomes .IXIC. A stock goes without the dot, so gb_aapl becomes AAPL.
        QTest::newRow("index minute line") << "gb_ixic" << "US_MinlineNService.getMinline" << "&day=5"
                                           << "US_MinlineNService.getMinline?symbol=.IXIC&day=5";
        QTest::newRow("index daily K") << "gb_ndx" << "US_MinKService.getDailyK" << ""
                                       << "US_MinKService.getDailyK?symbol=.NDX";
        // The dollar sign stands for the dot of a share class, so gb_brk$b becomes BRK.B.
        QTest::newRow("class share") << "gb_brk$b" << "US_MinKService.getMinK" << "&type=15"
                                     << "US_MinKService.getMinK?symbol=BRK.B&type=15";
        QTest::newRow("stock") << "gb_aapl" << "US_MinlineNService.getMinline" << "&day=5"
                               << "US_MinlineNService.getMinline?symbol=AAPL&day=5";
    }

    void addressesOfTheUSMarketService()
    {
        QFETCH(QString, symbol);
        QFETCH(QString, method);
        QFETCH(QString, parameters);
        QFETCH(QString, tail);
        QCOMPARE(Orvel::usIndexURL(Instrument{symbol, "x"}, method, parameters),
                 service->baseUrl() + "/usstock/api/jsonp.php/var%20_market=/" + tail);
    }

    void unsafeSymbolsNeverReachTheService()
    {
        // A slash, a question mark or a blank in the symbol would change the path or query of the
        // address, so it is refused instead of being encoded.
        for (const QString symbol : {"gb_a/../b", "gb_a?x=1", "gb_a b"}) {
            try {
                Orvel::usIndexURL(Instrument{symbol, "x"}, "US_MinKService.getDailyK", "");
                QFAIL("an unsafe symbol must not make an address");
            } catch (const MarketError &error) {
                QCOMPARE(error.message(), QString("无效行情地址"));
            }
        }
        // The same error has to reach the caller through the awaited outcome, and no request may
        // have been sent by then.
        const auto outcome = awaited(Orvel::usIntraday(Instrument{"gb_a/../b", "x"}, {}));
        QCOMPARE(outcome.errorAs<MarketError>()->message(), QString("无效行情地址"));
        QVERIFY(service->requests().isEmpty());
    }

    // The product's own request: the minute days of an index or a stock, oldest first.
    void minuteLinesFromTheService_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("expected");
        // Blocks are parted by a blank or a line end, and the date stands only before the first
        // record of a block. The fields are time, volume, average and price, so 09:30,100,17.5,18
        // reads as 18/17.5/100. The days are out of order on purpose, and 16:01 lies after the
        // session.
        const QByteArray days = wrapped("2024-03-08,09:30,100,17.5,18;09:31,50,17.6,18.2 "
                                        "2024-03-06,09:30,7,17,17.1\n"
                                        "2024-03-07,16:00,9,17.2,17.3;16:01,1,17.2,17.4")
                                    .toUtf8();
        // Ids start again at 0 for each day, and the averages in the answer are dropped for an
        // index.
        QTest::newRow("index: no averages, days in date order")
            << "gb_ixic" << "symbol=.IXIC&day=5" << days
            << "2024-03-06: 0@09:30=17.1/-/7; 2024-03-07: 0@16:00=17.3/-/9; "
               "2024-03-08: 0@09:30=18/-/100 1@09:31=18.2/-/50";
        QTest::newRow("class share: averages kept")
            << "gb_brk$b" << "symbol=BRK.B&day=5" << days
            << "2024-03-06: 0@09:30=17.1/17/7; 2024-03-07: 0@16:00=17.3/17.2/9; "
               "2024-03-08: 0@09:30=18/17.5/100 1@09:31=18.2/17.6/50";
        QTest::newRow("answer without quotes") << "gb_ixic" << "symbol=.IXIC&day=5"
                                               << QByteArray("var hq_str_minline=null;") << "美股市场分时暂不可用";
    }

    void minuteLinesFromTheService()
    {
        QFETCH(QString, symbol);
        QFETCH(QString, query);
        QFETCH(QByteArray, answer);
        QFETCH(QString, expected);
        service->route(minutePath, {200, answer, {}, 0});
        const auto outcome = awaited(Orvel::usIntraday(Instrument{symbol, "x"}, {}));
        QCOMPARE(service->requests().size(), 1);
        QCOMPARE(service->requests()[0].path, minutePath);
        QCOMPARE(service->requests()[0].query, query);
        if (outcome.value)
            QCOMPARE(described(*outcome.value), expected);
        else
            QCOMPARE(outcome.errorAs<MarketError>()->message(), expected);
    }

    void aCancelledLoadEndsCancelled()
    {
        // The answer does not arrive at all, so nothing but the cancel can end the call.
        service->route(minutePath, {200, wrapped("2024-03-08,09:30,1,1,1").toUtf8(), {}, FakeQuoteService::neverMs});
        CancelSource source;
        auto pending = capture(Orvel::usIntraday(Instrument{"gb_ixic", "x"}, source.token()));
        // Waiting runs the event loop, so the load has a chance to get under way before it is
        // cancelled.
        QTest::qWait(30);
        source.cancel();
        QVERIFY(awaited<QList<IntradaySeries>>(pending).cancelled());
    }

    void parsingRecords_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("day");
        QTest::addColumn<bool>("stock");
        QTest::addColumn<QString>("expected");
        // Fixes the types of the cells, which must match the columns. An empty day stands for no
        // day given.
        const auto row = [](const char *name, const QString &answer, const QString &day, bool stock, const QString &expected) {
            QTest::newRow(name) << answer << day << stock << expected;
        };
        row("the session window, both ends included",
            wrapped("2024-03-07,09:29,1,1,10;09:30,2,1,11;16:00,3,1,12;16:01,4,1,13"), "", false,
            "2024-03-07: 0@09:30=11/-/2 1@16:00=12/-/3");
        // Only the price decides whether a full record stays: 0 and -- drop it, and 09:32 has too
        // few fields. The volume of -1 becomes none and its point stays, with id 0 because dropped
        // records are not counted.
        row("price 0, a dash or a short record drop it; volume -1 is none",
            wrapped("2024-03-07,09:30,1,1,0;09:31,1,1,--;09:32,1,1;09:33,-1,1,10"), "", true,
            "2024-03-07: 0@09:33=10/1/-");
        row("average 0 is none; extra fields ignored", wrapped("2024-03-07,09:30:00,5,0,10,x,y"), "", true,
            "2024-03-07: 0@09:30=10/-/5");
        // 09:3: has five characters and still is no time, so the length alone is not enough; 12:60
        // has the right shape but no such minute.
        row("times that are no HH:mm label", wrapped("2024-03-07,09:3:,1,1,10;9:30,1,1,10;12:60,1,1,10;10:00,1,1,10"),
            "", false, "2024-03-07: 0@10:00=10/-/1");
        // Both points stay with their own ids, unlike the Hong Kong minute rows, where the later
        // one replaces the earlier.
        row("a repeated minute gives a second point", wrapped("2024-03-07,09:30,1,1,10;09:30,2,1,11"), "", false,
            "2024-03-07: 0@09:30=10/-/1 1@09:30=11/-/2");
        // A block without a date does not take the day of the block after it.
        row("undated block ignored without a day", wrapped("09:30,1,1,10 2024-03-07,09:31,1,1,11"), "", false,
            "2024-03-07: 0@09:31=11/-/1");
        row("undated block belongs to the given day", wrapped("09:30,1,1,10;09:31,2,1,11"), "2024-03-05", false,
            "2024-03-05: 0@09:30=10/-/1 1@09:31=11/-/2");
        // The given day has to be a date as well; otherwise the undated block is ignored and
        // nothing valid is left.
        row("a given day that is no date", wrapped("09:30,1,1,10"), "today", false, "暂无有效美股市场分时");
        row("a malformed date", wrapped("2024-3-07,09:30,1,1,10"), "", false, "暂无有效美股市场分时");
        row("blanks and line ends trimmed", "x=\"\r\n 2024-03-07,09:30,1,1,10\t\n\";", "", false,
            "2024-03-07: 0@09:30=10/-/1");
        row("one quote only", "var x=\"2024-03-07,09:30,1,1,10;", "", false, "美股市场分时暂不可用");
        row("no quote", "2024-03-07,09:30,1,1,10", "", false, "美股市场分时暂不可用");
        row("an empty payload", wrapped(""), "", false, "暂无有效美股市场分时");
    }

    void parsingRecords()
    {
        QFETCH(QString, answer);
        QFETCH(QString, day);
        QFETCH(bool, stock);
        QFETCH(QString, expected);
        QCOMPARE(outcomeText(answer, day.isEmpty() ? std::nullopt : std::optional(day), stock), expected);
    }

    // Any text ends in series or in one of the parser's own errors.
    void noInputBreaksTheParser()
    {
        QStringList inputs =
            everyCut(wrapped("2024-03-08,09:30,100,17.5,18;09:31,50,17.6,18.2 2024-03-06,09:30,7,17,17.1"));
        QRandomGenerator random(20240308);
        const QByteArray alphabet = "\"0123456789-:,;. \n\tE\x80\xff";
        for (const QByteArray &bytes : randomBytes(random, 2000, alphabet))
            inputs.append(QString::fromUtf8(bytes));
        // Each text is read as an index and as a stock, because the two differ in how they treat
        // the average.
        for (const QString &input : inputs) {
            for (bool stock : {false, true}) {
                try {
                    const QList<IntradaySeries> series = Orvel::parseUSIndexIntraday(input, std::nullopt, stock);
                    // Finding no usable record is an error, so a normal return must hold at least
                    // one day.
                    QVERIFY(!series.isEmpty());
                    for (const IntradaySeries &s : series)
                        for (const IntradayPoint &p : s.points)
                            QVERIFY(p.price > 0 && p.time >= "09:30" && p.time <= "16:00");
                } catch (const MarketError &error) {
                    QVERIFY2(error.message() == "美股市场分时暂不可用" || error.message() == "暂无有效美股市场分时",
                             qPrintable(error.message()));
                }
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestUSIndices)
#include "tst_usindices.moc"
