/*
 * Checks how USStocks turns a US stock list into catalogue entries. Most cases pass hand-written
 * JSON to page() and compare the announced count, the number of raw rows and the entries that
 * survived filtering. An unusable row is dropped quietly, while a broken page shape fails the
 * whole parse. The last test reads the bundled list instead. The cases share no state, so their
 * order does not matter.
 */
#include "sources/catalog/USStockList.h"

#include "ErrorText.h"

#include <QTest>

class TestUSStockList : public QObject
{
    Q_OBJECT

private slots:
    void rows()
    {
        const auto page = USStocks::page(R"({"count": "2", "data": [
            {"symbol": "AAPL", "name": "Apple Inc.", "cname": "苹果"},
            {"symbol": "BRK.B", "name": "Berkshire Hathaway", "cname": " \n "},
            {"symbol": "IXIC", "name": "NASDAQ Composite", "cname": "纳斯达克综合指数"},
            {"symbol": "1ABC", "name": "Leading digit"},
            {"symbol": 7, "name": "Numeric symbol"},
            {"name": "No symbol"},
            {"symbol": "MSFT", "name": 5, "cname": "  微软 "},
            {"symbol": "GE"}
        ]})");
        QCOMPARE(page.count, 2);
        QCOMPARE(page.size, 8);
        // BRK.B becomes gb_brk$b and its blank cname gives way to the English name. MSFT has a
        // number for a name, so its symbol stands in, and GE uses its symbol for both. IXIC, the
        // leading digit, the numeric symbol and the row without a symbol drop out, leaving 4 of 8.
        const QList<CatalogEntry> expected{
            {{"gb_aapl", "苹果"}, "美股", "股票", QStringLiteral("Apple Inc.")},
            {{"gb_brk$b", "Berkshire Hathaway"}, "美股", "股票", QStringLiteral("Berkshire Hathaway")},
            {{"gb_msft", "微软"}, "美股", "股票", QStringLiteral("MSFT")},
            {{"gb_ge", "GE"}, "美股", "股票", QStringLiteral("GE")},
        };
        QCOMPARE(page.entries, expected);
    }

    void everyRowSkipped()
    {
        // 99999 is the highest count accepted, since shape_data refuses 100000. size still reports
        // both raw rows, which separates a page whose rows were all filtered out from one without
        // rows, which is an error.
        const auto page = USStocks::page(R"({"count": 99999, "data": [{"symbol": "IXIC"}, {"name": "x"}]})");
        QCOMPARE(page.count, 99999);
        QVERIFY(page.entries.isEmpty());
        QCOMPARE(page.size, 2);
    }

    void shape_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("failure");
        const QString malformed = QStringLiteral("美股目录格式异常");
        const QByteArray row = R"([{"symbol": "AAPL"}])";
        QTest::newRow("count 0") << R"({"count": 0, "data": )" + row + "}" << malformed;
        QTest::newRow("count 100000") << R"({"count": 100000, "data": )" + row + "}" << malformed;
        QTest::newRow("count 1.5") << R"({"count": 1.5, "data": )" + row + "}" << malformed;
        QTest::newRow("count text 1.5") << R"({"count": "1.5", "data": )" + row + "}" << malformed;
        QTest::newRow("count text with blank") << R"({"count": " 5", "data": )" + row + "}" << malformed;
        QTest::newRow("count missing") << R"({"data": )" + row + "}" << malformed;
        QTest::newRow("count true") << R"({"count": true, "data": )" + row + "}" << malformed;
        QTest::newRow("data missing") << QByteArray(R"({"count": 5})") << malformed;
        QTest::newRow("data empty") << QByteArray(R"({"count": 5, "data": []})") << malformed;
        QTest::newRow("data object") << QByteArray(R"({"count": 5, "data": {}})") << malformed;
        QTest::newRow("row not an object") << QByteArray(R"({"count": 5, "data": [{"symbol": "A"}, 3]})")
                                           << malformed;
        QTest::newRow("root array") << row << malformed;
        // Text that does not parse fails with the JSON error, not with the malformed-list message.
        QTest::newRow("not JSON") << QByteArray("{count") << "json";
        QTest::newRow("count text with sign") << R"({"count": "+5", "data": )" + row + "}" << "no error";
        QTest::newRow("count 5.0") << R"({"count": 5.0, "data": )" + row + "}" << "no error";
    }

    void shape()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, failure);
        QCOMPARE(failureOf([&] { USStocks::page(json); }), failure);
    }

    void bundledList()
    {
        const auto &rows = USStocks::bundledEntries();
        QVERIFY(rows.size() >= 40);
        for (const CatalogEntry &row : rows) {
            QVERIFY(row.instrument.usStock());
            QCOMPARE(row.market, QStringLiteral("美股"));
            QVERIFY(row.englishName && !row.englishName->isEmpty());
        }
        QVERIFY(rows.contains(CatalogEntry{{"gb_aapl", "苹果"}, "美股", "股票", QStringLiteral("Apple Inc.")}));
        // An unreadable path gives an empty list, not an error.
        QVERIFY(USStocks::readEntries(QStringLiteral(":/missing/USStocks.json")).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestUSStockList)
#include "tst_usstocklist.moc"
