/*
 * Checks a catalog entry's equality, hash, JSON form and market matching, then the defaults of a
 * catalog job. The slots share no state and can run in any order; the two table-driven tests take
 * their rows from the `_data` slot of the same name.
 */
#include "market/instruments/CatalogEntry.h"
#include "market/instruments/CatalogJob.h"
#include "platform/JsonFields.h"

#include <QJsonDocument>
#include <QTest>

namespace {

// Name and kind are fixed, so two entries made here differ only by the arguments; without a third
// one the English name is absent.
CatalogEntry entry(const QString &symbol, const QString &market, std::optional<QString> englishName = std::nullopt)
{
    return CatalogEntry{Instrument{symbol, QStringLiteral("名称")}, market, QStringLiteral("股票"),
                        std::move(englishName)};
}

// Text that does not parse gives an empty object, so a slip in a literal shows up as missing
// members.
QJsonObject object(const char *json) { return QJsonDocument::fromJson(json).object(); }

} // namespace

class TestCatalogEntry : public QObject
{
    Q_OBJECT

private slots:
    void equalityAndHash()
    {
        const CatalogEntry plain = entry("gb_aapl", "美股");
        const CatalogEntry named = entry("gb_aapl", "美股", QStringLiteral("Apple"));
        QVERIFY(plain != named);
        QCOMPARE(named, entry("gb_aapl", "美股", QStringLiteral("Apple")));
        // Equal entries must hash alike; nothing is asked of the hashes of unequal ones.
        QCOMPARE(qHash(named), qHash(entry("gb_aapl", "美股", QStringLiteral("Apple"))));

        CatalogEntry renamed = plain;
        renamed.instrument.name = QStringLiteral("苹果");
        // A new name keeps the id but breaks equality, so comparing ids does not reveal a changed
        // entry.
        QCOMPARE(renamed.id(), plain.id());
        QVERIFY(renamed != plain);

        // An empty English name is present, not absent.
        QVERIFY(entry("gb_aapl", "美股", QString()) != plain);
    }

    void writesThreeMembersWithoutEnglishName()
    {
        const CatalogEntry plain = entry("sh600519", "沪深");
        const QJsonObject written = plain.toJson();
        // keys() is sorted by name, so this list is too, whatever order the members are written
        // in. An absent English name leaves no key at all, not a null.
        QCOMPARE(written.keys(), (QStringList{"instrument", "kind", "market"}));
        QCOMPARE(written.value("instrument").toObject(), plain.instrument.toJson());
        QCOMPARE(CatalogEntry::fromJson(written), plain);

        const CatalogEntry named = entry("gb_aapl", "美股", QStringLiteral("Apple Inc."));
        QCOMPARE(named.toJson().value("englishName").toString(), QString("Apple Inc."));
        QCOMPARE(CatalogEntry::fromJson(named.toJson()), named);
    }

    void readsNullEnglishNameAsNone()
    {
        const CatalogEntry read = CatalogEntry::fromJson(object(
            R"({"instrument":{"symbol":"gb_aapl","name":"苹果"},"market":"美股","kind":"股票","englishName":null,"other":3})"));
        // Null reads the same as a missing member, and the unknown member "other" is ignored.
        QCOMPARE(read, (CatalogEntry{Instrument{"gb_aapl", "苹果"}, "美股", "股票", std::nullopt}));
    }

    void decodeFailures_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("instrument missing") << QByteArray(R"({"market":"美股","kind":"股票"})");
        QTest::newRow("instrument not an object")
            << QByteArray(R"({"instrument":"gb_aapl","market":"美股","kind":"股票"})");
        QTest::newRow("instrument without name")
            << QByteArray(R"({"instrument":{"symbol":"gb_aapl"},"market":"美股","kind":"股票"})");
        QTest::newRow("market missing") << QByteArray(R"({"instrument":{"symbol":"a","name":"b"},"kind":"股票"})");
        // A wrong type is an error and is not converted: 1 does not become "1".
        QTest::newRow("kind a number")
            << QByteArray(R"({"instrument":{"symbol":"a","name":"b"},"market":"美股","kind":1})");
        // The member may be missing or null, but any other value has to be a string.
        QTest::newRow("englishName a number")
            << QByteArray(R"({"instrument":{"symbol":"a","name":"b"},"market":"美股","kind":"股票","englishName":1})");
    }

    void decodeFailures()
    {
        QFETCH(QByteArray, json);
        // A new row must be valid JSON: bytes that do not parse become an empty object, which
        // fails for its missing instrument and not for the fault the row names.
        QVERIFY_THROWS_EXCEPTION(JsonDecodeError, CatalogEntry::fromJson(QJsonDocument::fromJson(json).object()));
    }

    void matchesMarket_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("market");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("matches");
        // The foreign label goes by the symbol, not by the stored market: this entry's market
        // differs from the label and it still matches.
        QTest::newRow("foreign label, US stock under another market") << "gb_aapl" << "科技" << "海外股票" << true;
        QTest::newRow("foreign label, Hong Kong stock") << "rt_hk00700" << "港股" << "海外股票" << true;
        // Shares the prefix of the stock gb_aapl, yet an index is left out.
        QTest::newRow("foreign label, US index") << "gb_ixic" << "海外指数" << "海外股票" << false;
        // Stored market and label are equal here, and the domestic symbol still rules the match
        // out.
        QTest::newRow("foreign label, domestic stock") << "sh600519" << "海外股票" << "海外股票" << false;
        QTest::newRow("exact label") << "sh600519" << "沪深" << "沪深" << true;
        // The label ends in a space, which is enough to make it differ.
        QTest::newRow("no trimming") << "sh600519" << "沪深" << "沪深 " << false;
        QTest::newRow("case kept") << "gb_aapl" << "US" << "us" << false;
    }

    void matchesMarket()
    {
        QFETCH(QString, symbol);
        QFETCH(QString, market);
        QFETCH(QString, label);
        QFETCH(bool, matches);
        QCOMPARE(entry(symbol, market).matchesMarket(label), matches);
    }

    void jobDefaults()
    {
        // Only the first two members are given, so the others show their defaults.
        const CatalogJob job{"us_stocks", "美股"};
        QVERIFY(!job.future);
        QVERIFY(!job.productName);
    }
};

// No window or display is needed, so only a core application is created.
QTEST_GUILESS_MAIN(TestCatalogEntry)
#include "tst_catalogentry.moc"
