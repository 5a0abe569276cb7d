/*
 * Checks the table of overseas futures, the catalog rows built from it and the search aliases
 * looked up by symbol. Products and rows are parallel lists, so the same index must refer to the
 * same product in both. Aliases exist for overseas futures and for a US index, and a symbol that
 * is not found gives an empty list instead of an error.
 */
#include "market/instruments/OverseasFutures.h"

#include <QSet>
#include <QTest>

class TestOverseasFutures : public QObject
{
    Q_OBJECT

private slots:
    void tableAndRows()
    {
        const auto &products = CatalogService::overseasProducts();
        const auto &rows = CatalogService::overseasEntries();
        QCOMPARE(products.size(), 29);
        QCOMPARE(rows.size(), 29);
        // Collects the symbols so that duplicates show: 29 rows with one repeated code would leave
        // only 28 in the set. The size checks before the loop also keep products[i] in range.
        QSet<QString> symbols;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            QCOMPARE(rows[i].instrument.symbol, QStringLiteral("hf_") + products[i].code);
            QCOMPARE(rows[i].instrument.name, products[i].name);
            QCOMPARE(rows[i].market, QStringLiteral("海外期货"));
            QCOMPARE(rows[i].kind, QStringLiteral("海外期货"));
            QVERIFY(!rows[i].englishName);
            QVERIFY(rows[i].instrument.future());
            symbols.insert(rows[i].instrument.symbol);
        }
        QCOMPARE(symbols.size(), 29);
        QCOMPARE(rows.first().instrument, (Instrument{"hf_S", "美国大豆"}));
        QCOMPARE(rows[19].instrument, (Instrument{"hf_CL", "纽约原油"}));
        QCOMPARE(rows.last().instrument, (Instrument{"hf_NQ", "纳斯达克期货"}));
    }

    void aliases_data()
    {
        QTest::addColumn<QString>("symbol");
        // Aliases come in threes: the name, its pinyin, then its initials, as in "美原油",
        // "meiyuanyou", "myy". A run of Latin letters stays as it is in the second and gives just
        // its first letter to the third, so "NYMEX原油" ends in "Nyy" and "WTI" appears twice before
        // "W".
        QTest::addColumn<QStringList>("aliases");
        QTest::newRow("crude oil")
            << "hf_CL"
            << QStringList{"美原油", "meiyuanyou", "myy",      "美国原油", "meiguoyuanyou", "mgyy",
                           "WTI",    "WTI",        "W",        "NYMEX原油", "NYMEXyuanyou",  "Nyy"};
        QTest::newRow("soybeans") << "hf_S"
                                              << QStringList{"美豆", "meidou", "md", "美黄豆", "meihuangdou", "mhd",
                                                             "CBOT黄豆", "CBOThuangdou", "Chd", "CBOT大豆",
                                                             "CBOTdadou", "Cdd"};
        // Digits add nothing to the initials: "纳指50" gives "nz" and "Q-50" gives "Q".
        QTest::newRow("US index") << "gb_nxtq"
                                  << QStringList{"纳斯达克50", "nasidake50", "nsdk", "纳指50", "nazhi50", "nz",
                                                 "NASDAQ", "NASDAQ", "N", "Q50", "Q50", "Q", "Q-50", "Q-50", "Q",
                                                 "NXTQ", "NXTQ", "N", "^NXTQ", "^NXTQ", "^", "nsdk50", "nsdk50", "n", "nz50", "nz50",
                                                 "n", "Yahoo", "Yahoo", "Y"};
        // Lookup takes the stored spelling exactly, so the lower-case code finds nothing; callers
        // need to normalize the symbol first.
        QTest::newRow("case counts") << "hf_cl" << QStringList{};
        QTest::newRow("code without prefix") << "CL" << QStringList{};
        QTest::newRow("domestic future") << "nf_RB2605" << QStringList{};
    }

    void aliases()
    {
        QFETCH(QString, symbol);
        QFETCH(QStringList, aliases);
        QCOMPARE(CatalogService::overseasAliases(symbol), aliases);
    }
};

QTEST_GUILESS_MAIN(TestOverseasFutures)
#include "tst_overseasfutures.moc"
