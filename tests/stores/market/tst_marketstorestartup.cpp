/*
 * Starts a real MarketStore on in-memory preferences and checks what it makes of the values found
 * there: defaults for absent keys, corrections for bad ones, filtered groups and a converted old
 * list. A test first puts raw values into preferences, then calls start(), then reads the store
 * and, where a correction must be stored, the preferences again. The order matters, because the
 * tests expect the store to reflect what was stored before it was built. Calling start() twice on
 * the same preferences stands for two runs of the program.
 */
#include "platform/SettingsStore.h"
#include "stores/market/MarketStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {

QByteArray json(const QJsonArray &array)
{
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

// Puts the values in without any check, so a test can store groups that the store has to refuse,
// such as one with an empty or a repeated ID.
QJsonObject group(const QString &id, const QString &name, const QStringList &symbols)
{
    return {{"id", id}, {"name", name}, {"symbols", QJsonArray::fromStringList(symbols)}};
}

const QString groupA = QStringLiteral("AAAAAAAA-0000-0000-0000-000000000001");
const QString groupB = QStringLiteral("AAAAAAAA-0000-0000-0000-000000000002");

} // namespace

class TestMarketStoreStartup : public QObject
{
    Q_OBJECT

    std::unique_ptr<SettingsStore> preferences;

    // The store works on the very preferences object the test holds, so what it writes can be read
    // back there. Stores are locals of the tests and are gone before init() replaces that object.
    std::unique_ptr<MarketStore> start() { return std::make_unique<MarketStore>(*preferences); }

private slots:
    // Qt Test calls init() before each test function and each data row, so no stored value carries
    // over.
    void init() { preferences = SettingsStore::inMemory(); }

    void anEmptyStoreStartsWithTheDefaultsAndWritesThemBack()
    {
        // A leftover key that the start has to remove, as checked near the end of this test.
        preferences->set("intradayArchive.v1", QByteArray("old"));
        const auto store = start();
        QCOMPARE(store->instruments(), Instrument::defaults());
        QCOMPARE(store->instruments().size(), 12);
        QCOMPARE(store->favoriteOrder(), QStringList({"sh600519", "nf_AU0", "nf_RB0"}));
        QCOMPARE(store->favorites(), QSet<QString>({"sh600519", "nf_AU0", "nf_RB0"}));
        // The selection is not simply the head of the favourites: sh600519 comes first in the
        // order, yet the store starts on nf_AU0.
        QCOMPARE(store->selected(), QString("nf_AU0"));
        QVERIFY(store->groups().isEmpty());
        QCOMPARE(store->monitorColumns(), 2);
        QCOMPARE(store->monitorCandleCounts(), QList<qint64>({240, 240, 240, 240}));
        // A release build: the test's deployment settings say nothing else.
        QVERIFY(store->menuBarVisible());
        QVERIFY(store->menuBarRotates());
        QCOMPARE(store->stockAdjustmentMode(), StockAdjustmentMode::forward);
        QCOMPARE(store->changeBasis(), ChangeBasis::close);
        // None of these keys was set beforehand, so finding them proves that the start itself
        // writes them. The key is passed as the message, which names the one that is missing on
        // failure.
        for (const char *key : {"instruments", "favorites", "watchlistGroups", "favoriteOrder", "sidebarGroupID",
                                "monitorGroupID", "monitorColumns", "menuBarVisible", "menuBarRotates",
                                "menuBarExcluded", "menuBarSymbol", "stockAdjustmentMode", "changeBasis"})
            QVERIFY2(preferences->contains(key), key);
        QVERIFY(!preferences->contains("intradayArchive.v1"));
        QCOMPARE(preferences->text("stockAdjustmentMode"), std::optional<QString>("forward"));
    }

    // Bad values are handled differently by key. Column counts are clamped, so 0 becomes 1 and 7
    // becomes 4. Candle counts are not: one count outside 30 to 1000000, or a list that is not
    // four long, replaces the whole list with the default of 240s.
    void storedValuesAreNormalised_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<SettingsStore::Value>("stored");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("no columns") << "monitorColumns" << SettingsStore::Value(qint64(0)) << QVariant(1);
        QTest::newRow("too many columns") << "monitorColumns" << SettingsStore::Value(qint64(7)) << QVariant(4);
        // A value of the wrong type counts as absent: the text "3" is not converted, and the
        // default of 2 applies.
        QTest::newRow("columns as text") << "monitorColumns" << SettingsStore::Value(QString("3")) << QVariant(2);
        QTest::newRow("three counts") << "monitorCandleCounts" << SettingsStore::Value(QList<qint64>{30, 30, 30})
                                      << QVariant::fromValue(QList<qint64>{240, 240, 240, 240});
        QTest::newRow("count too small") << "monitorCandleCounts" << SettingsStore::Value(QList<qint64>{29, 30, 30, 30})
                                         << QVariant::fromValue(QList<qint64>{240, 240, 240, 240});
        QTest::newRow("count too large")
            << "monitorCandleCounts" << SettingsStore::Value(QList<qint64>{30, 30, 30, 1'000'001})
            << QVariant::fromValue(QList<qint64>{240, 240, 240, 240});
        QTest::newRow("counts at the bounds")
            << "monitorCandleCounts" << SettingsStore::Value(QList<qint64>{30, 1'000'000, 30, 1'000'000})
            << QVariant::fromValue(QList<qint64>{30, 1'000'000, 30, 1'000'000});
        // Benchmarks are repaired slot by slot. The first two symbols belong to their groups and
        // stay. hf_GC does not belong in slot 2, which falls back to hf_CL, and the missing slot 3
        // is filled with hf_GC.
        QTest::newRow("benchmarks out of their groups")
            << "benchmarkSymbols.v1" << SettingsStore::Value(QStringList{"sh000300", "gb_ixic", "hf_GC"})
            << QVariant(QStringList{"sh000300", "gb_ixic", "hf_CL", "hf_GC"});
        QTest::newRow("unknown adjustment") << "stockAdjustmentMode" << SettingsStore::Value(QString("sideways"))
                                            << QVariant(QString("forward"));
        QTest::newRow("known adjustment") << "stockAdjustmentMode" << SettingsStore::Value(QString("none"))
                                          << QVariant(QString("none"));
        QTest::newRow("unknown basis") << "changeBasis" << SettingsStore::Value(QString("开盘")) << QVariant(QString("昨收"));
    }

    // The key decides which getter is compared, since the rows share one test body but expect
    // values of different types.
    void storedValuesAreNormalised()
    {
        QFETCH(QString, key);
        QFETCH(SettingsStore::Value, stored);
        QFETCH(QVariant, expected);
        preferences->set(key, stored);
        const auto store = start();
        if (key == "monitorColumns") {
            QCOMPARE(store->monitorColumns(), expected.toInt());
            // The corrected value must also replace the stored one, so a stored 7 reads as 4
            // afterwards. The branches for candle counts and benchmarks compare only the getter.
            QCOMPARE(preferences->integer(key), std::optional<qint64>(expected.toInt()));
        } else if (key == "monitorCandleCounts") {
            QCOMPARE(store->monitorCandleCounts(), expected.value<QList<qint64>>());
        } else if (key == "benchmarkSymbols.v1") {
            QCOMPARE(store->benchmarkSymbols(), expected.toStringList());
        } else if (key == "stockAdjustmentMode") {
            QCOMPARE(StockAdjustmentModes::rawValue(store->stockAdjustmentMode()), expected.toString());
            QCOMPARE(preferences->text(key), std::optional<QString>(expected.toString()));
        } else {
            // This last branch takes every key not named above, which among the rows is only
            // changeBasis. A row with a new key needs its own branch, or it would be compared with
            // the change basis.
            QCOMPARE(ChangeBases::rawValue(store->changeBasis()), expected.toString());
            QCOMPARE(preferences->text(key), std::optional<QString>(expected.toString()));
        }
    }

    // A symbol stays in a group only if it is both a favourite and a known instrument. In the
    // first group nf_RB0 is no favourite here, sh999999 is a favourite but resolves to nothing,
    // and the second nf_AU0 is a repeat. That leaves nf_AU0 and sh600519, in the group's stored
    // order.
    void storedGroupsKeepOnlyKnownFavouritesOnce()
    {
        preferences->set("favorites", QStringList{"sh600519", "nf_AU0", "sh999999"});
        // Of the four stored groups two survive: the one that repeats the first ID and the one
        // without an ID are dropped. A group with no symbols is valid and stays.
        preferences->set("watchlistGroups",
                         json({group(groupA, "甲", {"nf_AU0", "nf_RB0", "sh999999", "sh600519", "nf_AU0"}),
                               group(groupA, "重复", {"sh600519"}), group("", "无号", {"sh600519"}),
                               group(groupB, "乙", {})}));
        preferences->set("sidebarGroupID", groupB);
        preferences->set("monitorGroupID", QString("DELETED"));
        const auto store = start();
        QCOMPARE(store->groups().size(), 2);
        QCOMPARE(store->groups()[0].symbols, QStringList({"nf_AU0", "sh600519"}));
        QCOMPARE(store->groups()[1].id, groupB);
        QCOMPARE(store->sidebarGroupID(), groupB);
        // A pointer to a group that does not exist falls back to the empty ID, and the correction
        // is written back so the stale ID does not return at the next start.
        QCOMPARE(store->monitorGroupID(), QString());
        QCOMPARE(preferences->text("monitorGroupID"), std::optional<QString>(""));
        QCOMPARE(store->editingGroupID(), groupA);
    }

    // The empty ID stands for all favourites. The stored pointer names groupB, but only groupA
    // exists.
    void aDeletedSidebarGroupStartsAsAllFavourites()
    {
        preferences->set("watchlistGroups", json({group(groupA, "甲", {})}));
        preferences->set("sidebarGroupID", groupB);
        const auto store = start();
        QCOMPARE(store->sidebarGroupID(), QString());
    }

    // Stored groups that cannot be decoded count as none, so the old list is converted in that
    // case too. Repeats are dropped, and if no symbol resolves no group is created at all.
    void theLegacyComparisonListBecomesAGroup_data()
    {
        QTest::addColumn<QByteArray>("groups");
        QTest::addColumn<QStringList>("legacy");
        QTest::addColumn<QStringList>("grouped");
        QTest::newRow("undecodable groups") << QByteArray("{broken") << QStringList{"sh000001", "nf_AU0", "sh000001"}
                                            << QStringList{"sh000001", "nf_AU0"};
        QTest::newRow("no groups stored") << QByteArray() << QStringList{"sh000001"} << QStringList{"sh000001"};
        QTest::newRow("nothing resolves") << QByteArray() << QStringList{"sh999999"} << QStringList();
    }

    void theLegacyComparisonListBecomesAGroup()
    {
        QFETCH(QByteArray, groups);
        QFETCH(QStringList, legacy);
        QFETCH(QStringList, grouped);
        // Empty bytes in a row mean that the key is left unset, which is a different case from a
        // key holding undecodable data.
        if (!groups.isEmpty())
            preferences->set("watchlistGroups", groups);
        preferences->set("comparisonSymbols", legacy);
        const auto store = start();
        if (grouped.isEmpty()) {
            QVERIFY(store->groups().isEmpty());
            return;
        }
        QCOMPARE(store->groups().size(), 1);
        QCOMPARE(store->groups()[0].name, QString("原看盘组合"));
        QCOMPARE(store->groups()[0].symbols, grouped);
        // QUuid::fromString() gives a null UUID for text it cannot parse, so this checks that the
        // new group received a proper ID.
        QVERIFY(!QUuid::fromString(store->groups()[0].id).isNull());
        // The grouped symbols have to become favourites as well, because groups hold only
        // favourites; sh000001 is not one by default.
        for (const QString &symbol : grouped) {
            QVERIFY(store->favorites().contains(symbol));
            QVERIFY(store->favoriteOrder().contains(symbol));
        }
        // The conversion only reads the old key and leaves its value as it was, repeats included.
        QCOMPARE(preferences->texts("comparisonSymbols"), std::optional<QStringList>(legacy));
    }

    // The inner block ends the first store before the second one is built, so what the second
    // shows can only have come through the preferences.
    void settingsOfOneRunAreReadBackInTheNext()
    {
        const QList<MASetting> ma{{0, 7, true}, {1, 30, true}, {2, 60, false}, {3, 200, true}};
        IndicatorSettings indicators;
        indicators.mainIndicator = MainIndicator::boll;
        indicators.volume = false;
        indicators.bollinger = true;
        indicators.bollingerPeriod = 26;
        indicators.lineWidth = 1.5;
        OverseasReferenceCache overseas;
        overseas.domesticDays = {"2024-05-07", "2024-05-08"};
        overseas.prices.insert("hf_GC", {{"2024-05-07", OverseasReference{"2024-05-07", 2301.5}}});
        {
            const auto store = start();
            store->setInstruments({{"sh600519", "贵州茅台"}, {"nf_AU0", "沪金主力"}, {"nf_AG0", "沪银主力"}});
            store->setFavorites({"sh600519", "nf_AU0", "nf_AG0"});
            store->setFavoriteOrder({"sh600519", "nf_AU0", "nf_AG0"});
            store->setGroups({{groupA, "贵金属", {"nf_AU0", "nf_AG0"}}});
            // Setting instruments, groups and favourite order only changes memory; save() stores
            // them. Setters further down, such as setMA(), write their own key at once.
            store->save();
            store->setMA(ma);
            store->setIndicators(indicators);
            store->setMonitorPreference(groupA, "nf_AG0", Period::week, true);
            store->setSidebarGroupID(groupA);
            // Selecting while groupA is shown makes nf_AG0 the remembered row of that group. The
            // sidebar then returns to all favourites, so the next run does not begin in the group.
            store->select("nf_AG0");
            store->setSidebarGroupID(QString());
            store->setMenuBarExcluded({"nf_AU0"});
            store->setMenuBarSymbol("nf_AG0");
            store->setMenuBarVisible(false);
            // The reference cache is put straight into the preferences, not through the store, so
            // only the second store is expected to show it.
            preferences->set("overseas15Reference.v1", QJsonDocument(overseas.toJson()).toJson());
            QCOMPARE(store->maSettings(), ma);
            QCOMPARE(store->indicatorSettings(), indicators);
        }
        const auto store = start();
        QCOMPARE(store->maSettings(), ma);
        QCOMPARE(store->indicatorSettings(), indicators);
        QCOMPARE(store->monitorPreference(groupA, "nf_AG0"), (MonitorChartPreference{Periods::rawValue(Period::week), true}));
        QCOMPARE(store->monitorPreferences().size(), 1);
        QCOMPARE(store->menuBarExcluded(), QSet<QString>{"nf_AU0"});
        QCOMPARE(store->menuBarSymbol(), QString("nf_AG0"));
        QVERIFY(!store->menuBarVisible());
        QCOMPARE(store->overseasCache(), overseas);
        // The row selected last in the group comes back with it.
        store->select("sh600519");
        // nf_AU0 is the first symbol of the group, so arriving at nf_AG0 shows that the remembered
        // row was used and not the fallback to the first.
        store->setSidebarGroupID(groupA);
        QCOMPARE(store->selected(), QString("nf_AG0"));
    }

    // A stored empty list is a choice, not an absent value: it must not bring the 12 defaults
    // back. Without favourites there is nothing to select, so the selection is empty.
    void storedInstrumentsAndFavouritesAreKeptEvenEmpty()
    {
        preferences->set("instruments", QByteArray("[]"));
        preferences->set("favorites", QStringList());
        const auto store = start();
        QVERIFY(store->instruments().isEmpty());
        QVERIFY(store->favorites().isEmpty());
        QCOMPARE(store->selected(), QString());
    }
};

QTEST_GUILESS_MAIN(TestMarketStoreStartup)
#include "tst_marketstorestartup.moc"
