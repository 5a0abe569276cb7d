#include "platform/SettingsStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <limits>

using Value = SettingsStore::Value;
Q_DECLARE_METATYPE(SettingsStore::Value)

class TestSettingsStore : public QObject
{
    Q_OBJECT

private slots:
    void everyTypeSurvivesAReopen_data()
    {
        QTest::addColumn<Value>("value");
        QTest::newRow("flag true") << Value(true);
        QTest::newRow("flag false") << Value(false);
        QTest::newRow("integer") << Value(qint64(-9007199254740993));
        QTest::newRow("number") << Value(0.1 + 0.2);
        QTest::newRow("negative zero") << Value(-0.0);
        QTest::newRow("infinity") << Value(std::numeric_limits<double>::infinity());
        QTest::newRow("text") << Value(QString("贵州茅台 \"'; DROP TABLE settings; --"));
        QTest::newRow("empty text") << Value(QString());
        QTest::newRow("texts") << Value(QStringList{"sh600519", "", "nf_AU0"});
        QTest::newRow("no texts") << Value(QStringList{});
        QTest::newRow("integers") << Value(QList<qint64>{30, 1000000, -1, 9007199254740993});
        QTest::newRow("no integers") << Value(QList<qint64>{});
        QTest::newRow("dictionary") << Value(SettingsStore::TextDictionary{{"", "sh600519"}, {"G1", "nf_RB0"}});
        QTest::newRow("data") << Value(QByteArray("\x00\x01{\"a\":1}", 10));
        QTest::newRow("empty data") << Value(QByteArray());
    }

    void everyTypeSurvivesAReopen()
    {
        QFETCH(Value, value);
        QTemporaryDir dir;
        const QString path = dir.filePath("nested/settings.sqlite");
        QVERIFY(SettingsStore::open(path)->set("key'\"", value));
        const auto stored = SettingsStore::open(path)->value("key'\"");
        QVERIFY(stored.has_value());
        QCOMPARE(stored->index(), value.index());
        if (std::holds_alternative<double>(value)) {
            // Bit for bit: the sign of zero survives too.
            QCOMPARE(std::signbit(std::get<double>(*stored)), std::signbit(std::get<double>(value)));
            QCOMPARE(std::get<double>(*stored), std::get<double>(value));
        } else {
            QVERIFY(*stored == value);
        }
    }

    void aKeyReadAsAnotherTypeGivesNone()
    {
        auto store = SettingsStore::inMemory();
        store->set("monitorColumns", qint64(1));
        QCOMPARE(store->integer("monitorColumns"), std::optional<qint64>(1));
        QCOMPARE(store->flag("monitorColumns"), std::nullopt);
        QCOMPARE(store->number("monitorColumns"), std::nullopt);
        QCOMPARE(store->text("monitorColumns"), std::nullopt);

        store->set("menuBarVisible", true);
        QCOMPARE(store->integer("menuBarVisible"), std::nullopt);
        QCOMPARE(store->flag("menuBarVisible"), std::optional(true));

        store->set("favorites", QStringList{"sh600519"});
        QCOMPARE(store->data("favorites"), std::nullopt);
        QCOMPARE(store->textDictionary("favorites"), std::nullopt);
        QCOMPARE(store->texts("favorites"), std::optional(QStringList{"sh600519"}));

        // A new write replaces the type as well.
        store->set("favorites", QByteArray("[]"));
        QCOMPARE(store->texts("favorites"), std::nullopt);
        QCOMPARE(store->data("favorites"), std::optional(QByteArray("[]")));
    }

    void removeForgetsOnlyItsKey()
    {
        auto store = SettingsStore::inMemory();
        store->set("a", QString("1"));
        store->set("b", QString("2"));
        QVERIFY(store->remove("a"));
        QVERIFY(store->remove("never there"));
        QVERIFY(!store->contains("a"));
        QCOMPARE(store->text("b"), std::optional<QString>("2"));
    }

    void theObserverHearsEveryWriteInOrder()
    {
        auto store = SettingsStore::inMemory();
        QStringList heard;
        store->setWriteObserver([&](const QString &key) { heard.append(key); });
        store->set("a", qint64(1));
        store->set("b", true);
        store->set("a", qint64(1));
        store->remove("b");
        QVERIFY(store->contains("a"));
        store->integer("a");
        QCOMPARE(heard, QStringList({"a", "b", "a", "b"}));
    }

    void separateStoresDoNotShareValues()
    {
        auto one = SettingsStore::inMemory();
        auto two = SettingsStore::inMemory();
        one->set("k", qint64(1));
        QVERIFY(!two->contains("k"));
    }

    void aFileThatIsNoStoreIsRefusedAndLeftAlone()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("settings.sqlite");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
        file.close();
        QVERIFY_THROWS_EXCEPTION(SettingsStoreError, SettingsStore::open(path));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray(4096, 'x'));
    }

    void theDefaultPathIsInTheDataFolder()
    {
        QVERIFY(SettingsStore::defaultPath().endsWith("/market-terminal/settings.sqlite"));
    }
};

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
