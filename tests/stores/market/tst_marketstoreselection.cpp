/*
 * Checks how the market store handles selecting, browsing and linking instruments, and what it
 * writes to the preferences on the way. Each test changes a fresh fixture's store, then compares
 * its state with the recorded signals and the list of written keys; reset() clears those records
 * so that setup does not count. The link tests also read the preferences back through
 * InstrumentLinks::load, which cleans single bad entries but gives up on data of the wrong shape.
 */
#include "MarketStoreFixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

// Specialises a Qt template, so it has to stand outside any namespace and before the type is first
// used as a test column.
Q_DECLARE_METATYPE(SettingsStore::Value)

namespace {

const Instrument moutai{"sh600519", "贵州茅台"};
const Instrument gold{"nf_AU0", "沪金主力"};
const Instrument silver{"nf_AG0", "沪银主力"};
const Instrument rebar{"nf_RB0", "螺纹钢主力"};

// Puts the text in as it is, without checking or escaping, so a test can pass items of the wrong
// shape.
QByteArray linksJson(const char *items)
{
    return QByteArray(R"({"items":)") + items + "}";
}

} // namespace

class TestMarketStoreSelection : public QObject
{
    Q_OBJECT

private slots:
    // An unknown symbol must leave no trace: the related origin stays too, which a successful
    // select would clear.
    void selectIgnoresAnUnknownSymbol()
    {
        MarketStoreFixture f;
        f.store.setRelatedOrigin(gold);
        f.reset();
        f.store.select("sh999999");
        QCOMPARE(f.store.selected(), QString("sh600519"));
        QCOMPARE(f.store.relatedOrigin(), std::optional(gold));
        QCOMPARE(f.signalCounts(), SignalCounts());
        QCOMPARE(f.writes, QStringList());
    }

    void selectRecordsOnlyRowsOfTheSidebarGroup()
    {
        MarketStoreFixture f;
        f.watch({"sh600519", "nf_AU0"});
        f.store.setGroups({{"G", "g", {"nf_AU0"}}});
        f.store.setSidebarGroupID("G");
        f.store.setRelatedOrigin(gold);
        f.reset();

        // The symbol is watched but not in group G, so it is selected and the origin cleared, yet
        // nothing is recorded for the group.
        f.store.select("sh600519");
        QCOMPARE(f.store.selected(), QString("sh600519"));
        QCOMPARE(f.store.relatedOrigin(), std::nullopt);
        QCOMPARE(f.writes, QStringList());

        f.store.select("nf_AU0");
        f.store.select("nf_AU0");
        // Choosing the same row again is not skipped: two selects write twice, and the three
        // selects of this test give three signals. The entry under the empty group ID was there
        // before, as the first select wrote nothing.
        QCOMPARE(f.writes, QStringList(2, "sidebarSelections"));
        QCOMPARE(f.signalCounts().value("selectedChanged"), 3);
        QCOMPARE(f.preferences->textDictionary("sidebarSelections"),
                 SettingsStore::TextDictionary({{"", "sh600519"}, {"G", "nf_AU0"}}));
    }

    void browseAddsOnlyInstrumentsTheStoreLacks()
    {
        MarketStoreFixture f;
        f.store.setInstruments({moutai});
        f.store.setBrowsingInstruments({silver});
        f.store.setRelatedOrigin(gold);
        f.reset();

        // Instruments are matched by symbol, so another name for a known code adds nothing and
        // writes nothing. The origin is cleared all the same.
        f.store.browse({"sh600519", "another name"});
        QCOMPARE(f.writes, QStringList());
        QCOMPARE(f.store.relatedOrigin(), std::nullopt);

        // Known only from the browsing list: still the store's own from now on.
        f.store.browse(silver);
        QCOMPARE(f.store.instruments(), QList<Instrument>({moutai, silver}));
        QCOMPARE(f.store.selected(), silver.symbol);
        QVERIFY(f.store.favorites().isEmpty());
        // All four keys are written, in this order, even though browsing makes the instrument no
        // favorite.
        QCOMPARE(f.writes, QStringList({"instruments", "favorites", "watchlistGroups", "favoriteOrder"}));
        QCOMPARE(f.json("instruments").array().last().toObject(), silver.toJson());
    }

    void browseRelatedRemembersTheOrigin()
    {
        MarketStoreFixture f;
        f.store.setInstruments({moutai, gold});
        f.store.browseRelated(gold, moutai);
        QCOMPARE(f.store.selected(), gold.symbol);
        QCOMPARE(f.store.relatedOrigin(), std::optional(moutai));

        f.reset();
        // Both have the same symbol, and the differing names do not matter: an instrument cannot
        // be its own origin, so the call changes neither selection nor origin.
        f.store.browseRelated({"nf_AG0", "a"}, {"nf_AG0", "b"});
        QCOMPARE(f.store.selected(), gold.symbol);
        QCOMPARE(f.store.relatedOrigin(), std::optional(moutai));
        QCOMPARE(f.signalCounts(), SignalCounts());
    }

    void refusedLinksAreStillStored_data()
    {
        QTest::addColumn<Instrument>("target");
        QTest::addColumn<Instrument>("source");
        QTest::newRow("source not in stored form") << gold << Instrument{"nf_au0", "沪金主力"};
        QTest::newRow("bare code as target") << Instrument{"600519", "贵州茅台"} << gold;
        QTest::newRow("link to itself") << gold << gold;
    }

    // A refused link leaves the links empty but still causes one write of the key, and what is
    // written loads as empty links.
    void refusedLinksAreStillStored()
    {
        QFETCH(Instrument, target);
        QFETCH(Instrument, source);
        MarketStoreFixture f;
        f.store.addRelated(target, source);
        QCOMPARE(f.store.instrumentLinks(), InstrumentLinks());
        QCOMPARE(f.writes, QStringList({InstrumentLinks::preferenceKey}));
        QCOMPARE(InstrumentLinks::load(*f.preferences), InstrumentLinks());
    }

    void linksKeepTheirOrderAndTakeNewNames()
    {
        MarketStoreFixture f;
        f.store.addRelated(silver, gold);
        f.store.addRelated(rebar, gold);
        // A link that exists takes the new name in place: nf_AG0 stays ahead of nf_RB0 instead of
        // moving to the end.
        f.store.addRelated({"nf_AG0", "白银"}, gold);
        QCOMPARE(f.store.instrumentLinks().targets("nf_AU0"), QList<Instrument>({{"nf_AG0", "白银"}, rebar}));
        QCOMPARE(InstrumentLinks::load(*f.preferences), f.store.instrumentLinks());

        // Shown under the name the store knows now.
        f.store.setInstruments({{"nf_RB0", "螺纹"}});
        // Only nf_RB0 is among the store's instruments, so it takes the name from there; nf_AG0
        // falls back to the name kept in the link.
        QCOMPARE(f.store.related(gold), QList<Instrument>({{"nf_AG0", "白银"}, {"nf_RB0", "螺纹"}}));

        // Removal goes by symbol: silver still has its old name here, while the link holds the new
        // one. When the last target goes, the source's entry goes with it, leaving an empty items
        // object.
        f.store.removeRelated(silver, gold);
        f.store.removeRelated(rebar, gold);
        QVERIFY(!f.store.instrumentLinks().items.contains("nf_AU0"));
        QCOMPARE(f.store.related(gold), QList<Instrument>());
        // Three adds and two removals make five writes; setting the instruments in between does
        // not write the links.
        QCOMPARE(f.writes, QStringList(5, InstrumentLinks::preferenceKey));
        QCOMPARE(f.json(InstrumentLinks::preferenceKey).object(), QJsonObject({{"items", QJsonObject()}}));
    }

    void storedLinksComeBackCleaned()
    {
        auto preferences = SettingsStore::inMemory();
        // Of the nf_AU0 targets, the link to itself and the malformed code are dropped. The
        // repeated nf_AG0 keeps its first place but takes the last name, so "last" comes before
        // "rebar". A source not in stored form and a source without targets vanish whole.
        preferences->set(InstrumentLinks::preferenceKey, linksJson(R"({
            "nf_AU0": [{"symbol": "nf_AU0", "name": "self"},
                       {"symbol": "nf_AG0", "name": "first"},
                       {"symbol": "nf_au0x", "name": "bad"},
                       {"symbol": "nf_RB0", "name": "rebar"},
                       {"symbol": "nf_AG0", "name": "last"}],
            "nf_au0": [{"symbol": "nf_AG0", "name": "unnormalised source"}],
            "sh600519": []})"));
        InstrumentLinks expected;
        expected.items.insert("nf_AU0", {{"nf_AG0", "last"}, {"nf_RB0", "rebar"}});
        QCOMPARE(InstrumentLinks::load(*preferences), expected);
    }

    void undecodableLinksLoadEmpty_data()
    {
        QTest::addColumn<SettingsStore::Value>("stored");
        QTest::newRow("not JSON") << SettingsStore::Value(QByteArray("{items"));
        QTest::newRow("no items") << SettingsStore::Value(QByteArray(R"({"nf_AU0": []})"));
        QTest::newRow("a list") << SettingsStore::Value(QByteArray("[]"));
        // Unlike a bad symbol, which is dropped alone, a target that lacks its name makes the
        // whole load come back empty.
        QTest::newRow("target without name")
            << SettingsStore::Value(linksJson(R"({"nf_AU0": [{"symbol": "nf_AG0"}]})"));
        QTest::newRow("targets not a list") << SettingsStore::Value(linksJson(R"({"nf_AU0": {}})"));
        QTest::newRow("text instead of data") << SettingsStore::Value(QString(linksJson("{}")));
    }

    void undecodableLinksLoadEmpty()
    {
        QFETCH(SettingsStore::Value, stored);
        auto preferences = SettingsStore::inMemory();
        preferences->set(InstrumentLinks::preferenceKey, stored);
        QCOMPARE(InstrumentLinks::load(*preferences), InstrumentLinks());
    }
};

QTEST_GUILESS_MAIN(TestMarketStoreSelection)
#include "tst_marketstoreselection.moc"
