/*
 * Drives a store of main futures contracts through in-memory settings and checks what it reads at
 * creation, accepts from a shared catalog snapshot, publishes, orders and saves. The helpers at
 * the top build catalog rows, snapshots and cache bytes by hand, so the stored format is pinned
 * apart from the store's own writer. A section reaches the store in two steps: validateShared
 * checks a snapshot and returns its section, then applyShared publishes and saves it. Settings are
 * filled before a store is created, because cache and product order are read at that moment, and
 * write observers are attached after the filling so that they count later writes alone.
 */
#include "ErrorText.h"
#include "platform/ReferenceDate.h"
#include "market/sessions/MainContractResolver.h"
#include "platform/SettingsStore.h"
#include "stores/contracts/MainContractsStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>
#include <memory>

using OptionalTime = MainContractsStore::OptionalTime;
// QTest data tables hold their cells as QVariant, so the optional time must be a known metatype
// before it can be a column or be fetched.
Q_DECLARE_METATYPE(OptionalTime)

namespace {

// Tests fill and inspect the settings under these exact keys, so a store that reads or writes
// under another key fails here.
const QString cacheKey = QStringLiteral("mainContracts.v3");
const QString orderKey = QStringLiteral("mainContracts.productOrder.v1");

// Serves both as the date of the snapshots and as the answer of the function handed to the stores,
// so results don't depend on the real clock.
const QDateTime generated = QDateTime::fromString(QStringLiteral("2026-03-01T00:00:00.000Z"), Qt::ISODateWithMs);

// The Z in the format is a plain letter, not a conversion, so the instant has to be turned to UTC
// first or a local time would be labelled as UTC.
QString stamp(const QDateTime &instant)
{
    return instant.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"));
}

// The symbol doubles as the instrument's name, and the kind is fixed, so two rows differ by symbol
// and market alone.
CatalogEntry row(const QString &symbol, const QString &market)
{
    return CatalogEntry{Instrument{symbol, symbol}, market, QStringLiteral("期货合约")};
}

// The day and the numbers are constants, so equal entries give equal matches and whole groups can
// be compared with each other.
MainContractMatch match(const CatalogEntry &entry)
{
    return MainContractMatch{entry, QStringLiteral("2026-02-27"), 100, 5};
}

// One futures node per contract, named after its product ("RB_qh").
MainContractsStore::Groups byProduct(const QList<CatalogEntry> &contracts)
{
    MainContractsStore::Groups groups;
    // The subscript creates a node on first use, so two contracts of one product would share a
    // node in the order given, and no node is ever left empty.
    for (const CatalogEntry &entry : contracts)
        groups[MainContractResolver::prefix(entry.instrument.code()) + QStringLiteral("_qh")].append(match(entry));
    return groups;
}

// A snapshot of one node per product whose section names the contracts given.
BundledCatalog snapshotOf(const QDateTime &date, const QList<CatalogEntry> &contracts)
{
    BundledCatalog catalog;
    catalog.generatedAt = stamp(date);
    SharedMainContracts section;
    // Catalog and section carry the same stamp because validateShared refuses a pair whose stamps
    // differ.
    section.generatedAt = catalog.generatedAt;
    section.groups = byProduct(contracts);
    // Copies each section node into the catalog under the same name, so the section covers the
    // catalog completely. Calling first() is valid because byProduct makes no empty node.
    for (auto node = section.groups.cbegin(); node != section.groups.cend(); ++node)
        catalog.groups.insert(node.key(), {node->first().entry});
    catalog.mainContracts = section;
    return catalog;
}

// A snapshot of two futures nodes whose section names RB2610 and TA609.
BundledCatalog snapshot(const QDateTime &date, const QString &sectionStamp = QString())
{
    BundledCatalog catalog = snapshotOf(date, {row(QStringLiteral("nf_RB2610"), QStringLiteral("上期所")),
                                               row(QStringLiteral("nf_TA609"), QStringLiteral("郑商所"))});
    // Replaces the section's stamp alone and leaves the catalog's as it was, which is how a test
    // gets a mismatched pair.
    if (!sectionStamp.isEmpty())
        catalog.mainContracts->generatedAt = sectionStamp;
    return catalog;
}

// The cache as the directory stores it, written here by hand.
QByteArray cacheOf(const MainContractsStore::Groups &groups, const QStringList &errors = {})
{
    // Built key by key rather than through the store, so a change of the stored layout shows up as
    // a failing read.
    QJsonObject nodes;
    for (auto node = groups.cbegin(); node != groups.cend(); ++node) {
        QJsonArray records;
        for (const MainContractMatch &record : *node)
            records.append(record.toJson());
        nodes.insert(node.key(), records);
    }
    // The errors list is written even when empty, since a cache without it counts as unreadable.
    // No "updated" key is written, which the store reads as a directory without a date.
    return QJsonDocument(QJsonObject{{"groups", nodes}, {"errors", QJsonArray::fromStringList(errors)}}).toJson();
}

// One cached record as JSON text, optionally without one of its keys.
QByteArray record(const QString &symbol, const QString &market, const QString &without = QString())
{
    QJsonObject object = match(row(symbol, market)).toJson();
    // With no key named, nothing matches and the record stays whole.
    object.remove(without);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Keeps the order of the entries, so comparing its result checks sorting as well as content.
QStringList symbolsOf(const QList<CatalogEntry> &entries)
{
    QStringList symbols;
    for (const CatalogEntry &entry : entries)
        symbols.append(entry.instrument.symbol);
    return symbols;
}

// These three span two markets and three sectors, so order by market (AU, RB, IF) and order by
// sector (IF, AU, RB) give different lists.
const CatalogEntry indexFuture = row(QStringLiteral("nf_IF2606"), QStringLiteral("中金所"));
const CatalogEntry gold = row(QStringLiteral("nf_AU2606"), QStringLiteral("上期所"));
const CatalogEntry rebar = row(QStringLiteral("nf_RB2610"), QStringLiteral("上期所"));

// A store created on settings that hold a cache of IF, AU and RB and, when given, a saved
// product order; every later write is counted by key.
struct Directory
{
    explicit Directory(const std::optional<QStringList> &savedOrder = std::nullopt)
    {
        // The cache and the saved order must be in place before the store is made, as it reads
        // them while being constructed.
        preferences->set(cacheKey, cacheOf(byProduct({indexFuture, gold, rebar})));
        if (savedOrder)
            preferences->set(orderKey, *savedOrder);
        // Attached after the values above are set, so they don't appear in writes. The lambda
        // holds this, so a Directory must stay where it was built and not be moved.
        preferences->setWriteObserver([this](const QString &key) { writes.append(key); });
        store = std::make_unique<MainContractsStore>(*preferences, [] { return generated; });
    }

    // Declared before the store and therefore destroyed after it, because the store is constructed
    // on a reference to these settings.
    std::unique_ptr<SettingsStore> preferences = SettingsStore::inMemory();
    QStringList writes;
    std::unique_ptr<MainContractsStore> store;
};

} // namespace

class MainContractsStoreTest : public QObject
{
    Q_OBJECT

private slots:
    void sectionsAreCheckedAgainstTheirSnapshotAndTheDirectoryHeld()
    {
        const auto preferences = SettingsStore::inMemory();
        MainContractsStore store(*preferences, [] { return generated; });

        BundledCatalog without = snapshot(generated);
        // A snapshot with no section at all is reported with the same message as one whose section
        // has another date.
        without.mainContracts.reset();
        QCOMPARE(failureOf([&] { store.validateShared(without); }), QStringLiteral("OSS 品种目录与主力目录版本不一致"));
        // One second of difference between the two stamps is enough for a refusal.
        QCOMPARE(failureOf([&] { store.validateShared(snapshot(generated, stamp(generated.addSecs(-1)))); }),
                 QStringLiteral("OSS 品种目录与主力目录版本不一致"));
        BundledCatalog uncovered = snapshot(generated);
        // Adds a catalog node, CU_qh, that the section doesn't name. The stamps still agree, so
        // the failure comes from coverage and not from the date.
        uncovered.groups.insert(QStringLiteral("CU_qh"), {row(QStringLiteral("nf_CU2610"), QStringLiteral("上期所"))});
        QCOMPARE(failureOf([&] { store.validateShared(uncovered); }), QStringLiteral("OSS 主力目录不完整"));

        // Without a directory held, any date passes.
        store.applyShared(store.validateShared(snapshot(generated)));
        // The directory held is now dated 2026-03-01T00:00:00Z. A consistent snapshot from one
        // second before is refused.
        QCOMPARE(failureOf([&] { store.validateShared(snapshot(generated.addSecs(-1))); }),
                 QStringLiteral("共享主力目录版本较旧，等待新目录"));
        // An equal date passes, so the bound is "not older" rather than "newer". Repeated delivery
        // of the same section depends on this.
        QCOMPARE(failureOf([&] { store.validateShared(snapshot(generated)); }), QStringLiteral("no error"));
    }

    void anAppliedSectionIsPublishedSortedAndSaved()
    {
        const auto preferences = SettingsStore::inMemory();
        QStringList writes;
        // This observer is attached before the store exists, so a write during construction would
        // also be caught by the check that follows validation.
        preferences->setWriteObserver([&writes](const QString &key) { writes.append(key); });
        MainContractsStore store(*preferences, [] { return generated; });
        QSignalSpy entries(&store, &MainContractsStore::entriesChanged);

        const SharedMainContracts section = store.validateShared(snapshot(generated));
        // Validation leaves the settings untouched; the write comes with applyShared.
        QVERIFY(writes.isEmpty());
        store.applyShared(section);
        QCOMPARE(store.updated(), std::optional(generated));
        // Market order: 上期所 before 郑商所.
        QCOMPARE(store.entries().size(), 2);
        QCOMPARE(store.entries().at(0).instrument.symbol, QStringLiteral("nf_RB2610"));
        QCOMPARE(store.entries().at(1).instrument.symbol, QStringLiteral("nf_TA609"));
        // Two contracts arrive, yet the list is announced once as a whole.
        QCOMPARE(entries.count(), 1);

        // Reads the raw bytes back to fix the layout that the next start relies on: groups, errors
        // and updated at the top level.
        const QJsonObject cache = QJsonDocument::fromJson(*preferences->data(QStringLiteral("mainContracts.v3"))).object();
        // The date is stored as seconds, not as text. The cache table below shows the scale: 0 is
        // 2001-01-01 UTC and 86400.5 is half a second into the next day.
        QCOMPARE(cache.value(QStringLiteral("updated")).toDouble(), ReferenceDate::seconds(generated));
        QVERIFY(cache.value(QStringLiteral("errors")).toArray().isEmpty());
        // QJsonObject returns its keys sorted, so the comparison doesn't depend on the order in
        // which nodes were added.
        QCOMPARE(cache.value(QStringLiteral("groups")).toObject().keys(), (QStringList{"RB_qh", "TA_qh"}));

        // The same section again is taken again and saved again.
        writes.clear();
        store.applyShared(store.validateShared(snapshot(generated)));
        // Exactly one write, to the cache key, even though the content is the same; the product
        // order isn't touched.
        QCOMPARE(writes, QStringList{"mainContracts.v3"});
    }

    // The hourly pass hands the held section over again: no view is to redo its work.
    void anUnchangedSectionSignalsNothing()
    {
        const auto preferences = SettingsStore::inMemory();
        MainContractsStore store(*preferences, [] { return generated; });
        store.applyShared(store.validateShared(snapshot(generated)));
        // The spies are created after the first section is applied, so its signals don't count and
        // just the repetition is observed.
        QSignalSpy entries(&store, &MainContractsStore::entriesChanged);
        QSignalSpy errors(&store, &MainContractsStore::errorsChanged);
        QSignalSpy updated(&store, &MainContractsStore::updatedChanged);
        QSignalSpy unverified(&store, &MainContractsStore::unverifiedSymbolsChanged);

        store.applyShared(store.validateShared(snapshot(generated)));
        // Counts can't be negative, so a sum of zero proves that none of the four signals fired.
        QCOMPARE(entries.count() + errors.count() + updated.count() + unverified.count(), 0);
    }

    void theCacheIsReadAtCreation_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QStringList>("symbols");
        // Node sizes are texts such as "RB_qh:0", so a node that was emptied can be told from one
        // that was dropped.
        QTest::addColumn<QStringList>("nodeSizes");
        QTest::addColumn<QStringList>("errors");
        QTest::addColumn<bool>("unverified");
        QTest::addColumn<OptionalTime>("updated");

        // Hides the catalog entry of the same name from the top of the file; here gold is JSON
        // text.
        const QByteArray gold = record("nf_AU2606", "上期所");
        const QByteArray index = record("nf_IF2606", "中金所");
        // Ends the object that the groups helper below leaves open, so a row is either groups plus
        // this or groups plus its own remaining keys and brace.
        const QByteArray noFailures = R"(,"errors":[]})";
        const auto groups = [](const QByteArray &nodes) { return R"({"groups":{)" + nodes + "}"; };
        const OptionalTime none;

        // nf_RB0 is taken out while RB_qh remains with size 0. The date 86400.5 is one day and
        // half a second after 2001-01-01, so fractions of a second must survive.
        QTest::newRow("a continuous contract is dropped, its node stays")
            << groups(R"("AU_qh":[)" + gold + R"(],"RB_qh":[)" + record("nf_RB0", "上期所") + "]")
                   + R"(,"errors":[],"updated":86400.5})"
            << QStringList{"nf_AU2606"} << QStringList{"AU_qh:1", "RB_qh:0"} << QStringList() << false
            << OptionalTime(QDateTime(QDate(2001, 1, 2), QTime(0, 0, 0, 500), QTimeZone::utc()));
        // A single failure text marks both contracts, though it names neither. The date 0 is a
        // real date, 2001-01-01, and must not be taken for a missing one.
        QTest::newRow("cached failures mark every entry unverified")
            << groups(R"("AU_qh":[)" + gold + R"(],"IF_qh":[)" + index + "]")
                   + R"(,"errors":["主力目录校验失败"],"updated":0})"
            << QStringList{"nf_AU2606", "nf_IF2606"} << QStringList{"AU_qh:1", "IF_qh:1"}
            << QStringList{"主力目录校验失败"} << true
            << OptionalTime(QDateTime(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc()));
        // A missing date doesn't spoil the cache: the entries are read and updated stays empty.
        QTest::newRow("no date") << groups(R"("AU_qh":[)" + gold + "]") + noFailures << QStringList{"nf_AU2606"}
                                 << QStringList{"AU_qh:1"} << QStringList() << false << none;

        // An unreadable cache is expected to leave the same state as no cache, with no entries,
        // nodes, errors or date and with nothing raised to the caller.
        const auto unreadable = [&](const char *name, const QByteArray &stored) {
            QTest::newRow(name) << stored << QStringList() << QStringList() << QStringList() << false << none;
        };
        unreadable("no errors", groups(R"("AU_qh":[)" + gold + "]") + "}");
        // The list is present but holds a number, so the type of its elements is checked as well.
        unreadable("errors of another type", groups(R"("AU_qh":[)" + gold + "]") + R"(,"errors":[404]})");
        // The text "0" isn't converted to a number, and the wrong type discards the whole cache,
        // unlike an absent date.
        unreadable("a date as text", groups(R"("AU_qh":[)" + gold + "]") + R"(,"errors":[],"updated":"0"})");
        unreadable("no groups", R"({"errors":[]})");
        unreadable("not JSON", "mainContracts");
        // One incomplete record rejects everything, including the sound AU record beside it, so a
        // partial directory is never shown. This differs from a continuous contract, which is
        // dropped singly.
        unreadable("a record without volume",
                   groups(R"("AU_qh":[)" + gold + "," + record("nf_IF2606", "中金所", "volume") + "]") + noFailures);
    }

    void theCacheIsReadAtCreation()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QStringList, symbols);
        QFETCH(QStringList, nodeSizes);
        QFETCH(QStringList, errors);
        QFETCH(bool, unverified);
        QFETCH(OptionalTime, updated);

        const auto preferences = SettingsStore::inMemory();
        preferences->set(cacheKey, stored);
        // Saved in every row, readable cache or not, to show that a rejected cache doesn't take
        // the product order with it.
        preferences->set(orderKey, QStringList{"上期所:RB"});
        QStringList writes;
        preferences->setWriteObserver([&writes](const QString &key) { writes.append(key); });
        const MainContractsStore store(*preferences, [] { return generated; });

        QCOMPARE(symbolsOf(store.entries()), symbols);
        QStringList sizes;
        // Compared in the map's own iteration order, so the expected sizes are listed by node
        // name.
        for (auto node = store.groups().cbegin(); node != store.groups().cend(); ++node)
            sizes.append(node.key() + u':' + QString::number(node->size()));
        QCOMPARE(sizes, nodeSizes);
        QCOMPARE(store.errors(), errors);
        QCOMPARE(store.unverifiedSymbols(), unverified ? QSet<QString>(symbols.cbegin(), symbols.cend()) : QSet<QString>());
        QCOMPARE(store.updated(), updated);
        // The product order does not depend on the cache, and creation writes nothing.
        QCOMPARE(store.productOrder(), QStringList{"上期所:RB"});
        QVERIFY(writes.isEmpty());
    }

    void theCachedDirectoryIsOnePerSymbolInMarketOrder()
    {
        const CatalogEntry overseas = row(QStringLiteral("hf_CL2606"), QStringLiteral("海外期货"));
        // Outside the market table; by label they would sort the other way round.
        const CatalogEntry first = row(QStringLiteral("nf_A2609"), QStringLiteral("甲"));
        const CatalogEntry second = row(QStringLiteral("nf_B2609"), QStringLiteral("乙"));
        // The contracts are given out of order on purpose, so the expected list can't result from
        // keeping the input order.
        MainContractsStore::Groups groups = byProduct({second, indexFuture, rebar, first, overseas, gold});
        // RB2610 now sits in both RB_qh and hot_qh, yet it must appear once among the entries.
        groups[QStringLiteral("hot_qh")] = {match(rebar)};
        const auto preferences = SettingsStore::inMemory();
        preferences->set(cacheKey, cacheOf(groups));

        const MainContractsStore store(*preferences, [] { return generated; });
        // The overseas market leads, then 上期所 and 中金所, and markets outside the table come last.
        // Within 上期所 the symbol decides, so AU precedes RB.
        QCOMPARE(symbolsOf(store.entries()),
                 (QStringList{"hf_CL2606", "nf_AU2606", "nf_RB2610", "nf_IF2606", "nf_A2609", "nf_B2609"}));
        // Before any section, the marks come from the cache: domestic contracts only.
        QCOMPARE(store.mainContractSymbols(),
                 (QSet<QString>{"nf_AU2606", "nf_RB2610", "nf_IF2606", "nf_A2609", "nf_B2609"}));
    }

    void cachedFailuresLastUntilTheFirstSection()
    {
        const auto preferences = SettingsStore::inMemory();
        // This cache has failures but no date, so the section applied below meets no held date
        // that could refuse it.
        preferences->set(cacheKey, cacheOf(byProduct({rebar, gold}), {"主力目录校验失败"}));
        MainContractsStore store(*preferences, [] { return generated; });
        QCOMPARE(store.unverifiedSymbols(), (QSet<QString>{"nf_RB2610", "nf_AU2606"}));
        QSignalSpy errors(&store, &MainContractsStore::errorsChanged);
        QSignalSpy unverified(&store, &MainContractsStore::unverifiedSymbolsChanged);

        // The new section replaces the directory and clears the failures; with them go the marks
        // on both contracts, each change announced once.
        store.applyShared(store.validateShared(snapshot(generated)));
        QVERIFY(store.errors().isEmpty());
        QVERIFY(store.unverifiedSymbols().isEmpty());
        QCOMPARE(errors.count(), 1);
        QCOMPARE(unverified.count(), 1);
    }

    void aSavedDirectoryIsReadBackAtTheNextStart()
    {
        const auto preferences = SettingsStore::inMemory();
        MainContractsStore first(*preferences, [] { return generated; });
        first.applyShared(first.validateShared(snapshot(generated)));

        // Shares the settings with the first store but none of its memory, so what it holds must
        // have come through the saved cache.
        const MainContractsStore next(*preferences, [] { return generated; });
        // Whole groups are compared, so each match has to survive the round trip with its day and
        // numbers, not just its symbol.
        QCOMPARE(next.groups(), first.groups());
        QCOMPARE(next.entries(), first.entries());
        QCOMPARE(next.updated(), std::optional(generated));
        QVERIFY(next.errors().isEmpty());
    }

    void theSavedOrderIsAListOfTexts()
    {
        const struct
        {
            const char *name;
            // Empty means that the key is never set, which is different from setting it to an
            // empty value.
            std::optional<SettingsStore::Value> stored;
            QStringList order;
        } cases[] = {
            {"missing", std::nullopt, {}},
            {"a text", QStringLiteral("上期所:RB"), {}},
            {"a number", qint64(3), {}},
            {"a list", QStringList{"上期所:RB", "上期所:CU"}, {"上期所:RB", "上期所:CU"}},
        };
        // Fresh settings for each case keep a stored value from leaking into the next one. A
        // single text isn't taken as a list of one; anything but a list gives an empty order.
        for (const auto &c : cases) {
            const auto preferences = SettingsStore::inMemory();
            if (c.stored)
                preferences->set(orderKey, *c.stored);
            QVERIFY2(MainContractsStore(*preferences).productOrder() == c.order, c.name);
        }
    }

    void aProductIsItsMarketAndItsLetters_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("key");
        // The delivery digits are left out, so the key stays the same when the main contract moves
        // to another month, and a saved order keeps its meaning.
        QTest::newRow("capitals") << "nf_RB2610" << "上期所:RB";
        // Case isn't folded, so rb and RB of one market are two different products in a saved
        // order.
        QTest::newRow("case kept") << "nf_rb2610" << "上期所:rb";
    }

    void aProductIsItsMarketAndItsLetters()
    {
        QFETCH(QString, symbol);
        QFETCH(QString, key);
        QCOMPARE(MainContractsStore::productKey(row(symbol, QStringLiteral("上期所"))), key);
    }

    void productsAreListedInTheSavedOrderThenBySector_data()
    {
        QTest::addColumn<QStringList>("saved");
        QTest::addColumn<QStringList>("symbols");

        // entries: AU, RB, IF by market; sectors: 股指期货, 贵金属, 黑色系.
        QTest::newRow("nothing saved") << QStringList() << QStringList{"nf_IF2606", "nf_AU2606", "nf_RB2610"};
        // RB is taken from the saved list; the two products it doesn't name follow in sector
        // order, IF before AU.
        QTest::newRow("saved first") << QStringList{"上期所:RB"} << QStringList{"nf_RB2610", "nf_IF2606", "nf_AU2606"};
        // CU has no entry here, so its place is skipped and AU leads. The unnamed IF comes after
        // the saved ones.
        QTest::newRow("a product no longer listed matches nothing")
            << QStringList{"上期所:CU", "上期所:AU", "上期所:RB"} << QStringList{"nf_AU2606", "nf_RB2610", "nf_IF2606"};
    }

    void productsAreListedInTheSavedOrderThenBySector()
    {
        QFETCH(QStringList, saved);
        QFETCH(QStringList, symbols);
        const Directory d(saved);
        // The saved order affects orderedEntries alone; entries keeps its market order whatever
        // was saved.
        QCOMPARE(symbolsOf(d.store->entries()), (QStringList{"nf_AU2606", "nf_RB2610", "nf_IF2606"}));
        QCOMPARE(symbolsOf(d.store->orderedEntries()), symbols);
    }

    void aProductNewInASectionFollowsTheSavedOnes()
    {
        // The saved order names all three cached products, so IC is the one that has to be placed
        // by rule.
        Directory d(QStringList{"上期所:RB", "上期所:AU", "中金所:IF"});
        // By sector IC would come first.
        const CatalogEntry newIndex = row(QStringLiteral("nf_IC2606"), QStringLiteral("中金所"));
        d.store->applyShared(d.store->validateShared(snapshotOf(generated, {indexFuture, gold, rebar, newIndex})));
        QCOMPARE(symbolsOf(d.store->orderedEntries()),
                 (QStringList{"nf_RB2610", "nf_AU2606", "nf_IF2606", "nf_IC2606"}));
        // Applying a section doesn't add the new product to the saved order; that order changes
        // through a move or a reset.
        QCOMPARE(d.store->productOrder(), (QStringList{"上期所:RB", "上期所:AU", "中金所:IF"}));
    }

    void aMoveSavesTheWholeOrderWhenItChanges_data()
    {
        QTest::addColumn<QStringList>("saved");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QStringList>("hidden");
        QTest::addColumn<bool>("after");
        // Empty when nothing may change.
        QTest::addColumn<QStringList>("written");

        const QString IF = QStringLiteral("中金所:IF");
        const QString AU = QStringLiteral("上期所:AU");
        const QString RB = QStringLiteral("上期所:RB");
        const QString CU = QStringLiteral("上期所:CU");
        // Sector order: IF, AU, RB.
        QTest::newRow("before the target") << QStringList() << "nf_RB2610" << "nf_IF2606" << QStringList() << false
                                           << QStringList{RB, IF, AU};
        QTest::newRow("after the target") << QStringList() << "nf_AU2606" << "nf_RB2610" << QStringList() << true
                                          << QStringList{IF, RB, AU};
        // The visible list is IF, RB and becomes RB, IF. Those two refill the first and third
        // slots while AU keeps the second, giving RB, AU, IF rather than RB, IF, AU.
        QTest::newRow("a hidden product keeps its slot")
            << QStringList() << "nf_RB2610" << "nf_IF2606" << QStringList{"nf_AU2606"} << false
            << QStringList{RB, AU, IF};
        // Saved CU, RB plus the unsaved products by sector makes CU, RB, IF, AU. Moving IF before
        // RB gives CU, IF, RB, AU, so CU keeps its place for the day it is listed again.
        QTest::newRow("a product no longer listed stays")
            << QStringList{CU, RB} << "nf_IF2606" << "nf_RB2610" << QStringList() << false
            << QStringList{CU, IF, RB, AU};
        QTest::newRow("onto itself") << QStringList() << "nf_RB2610" << "nf_RB2610" << QStringList() << false
                                     << QStringList();
        // A move needs both ends among the visible entries; if either is hidden, nothing happens.
        QTest::newRow("hidden source") << QStringList() << "nf_RB2610" << "nf_IF2606" << QStringList{"nf_RB2610"}
                                       << false << QStringList();
        QTest::newRow("hidden target") << QStringList() << "nf_RB2610" << "nf_IF2606" << QStringList{"nf_IF2606"}
                                       << false << QStringList();
        // AU already stands directly before RB, so the result equals the present order and must
        // not be saved, even though source and target differ.
        QTest::newRow("ending in the same order")
            << QStringList() << "nf_AU2606" << "nf_RB2610" << QStringList() << false << QStringList();
    }

    void aMoveSavesTheWholeOrderWhenItChanges()
    {
        QFETCH(QStringList, saved);
        QFETCH(QString, source);
        QFETCH(QString, target);
        QFETCH(QStringList, hidden);
        QFETCH(bool, after);
        QFETCH(QStringList, written);

        Directory d(saved);
        QSignalSpy changed(d.store.get(), &MainContractsStore::productOrderChanged);
        // Searches the full directory and not the visible list, so the rows with a hidden source
        // or target still pass a real entry to move.
        const auto entry = [&d](const QString &symbol) {
            for (const CatalogEntry &listed : d.store->entries())
                if (listed.instrument.symbol == symbol)
                    return listed;
            return CatalogEntry{};
        };
        // Stands for what a view shows: the displayed order with the hidden products filtered out.
        QList<CatalogEntry> visible = d.store->orderedEntries();
        visible.removeIf([&hidden](const CatalogEntry &e) { return hidden.contains(e.instrument.symbol); });
        const QList<CatalogEntry> before = d.store->orderedEntries();

        d.store->move(entry(source), entry(target), visible, after);

        // A move without effect leaves no trace: no signal, no write, and an unsaved order stays
        // empty instead of being filled with the sector order.
        if (written.isEmpty()) {
            QCOMPARE(changed.count(), 0);
            QVERIFY(d.writes.isEmpty());
            QCOMPARE(d.store->productOrder(), saved);
            QCOMPARE(d.store->orderedEntries(), before);
            return;
        }
        QCOMPARE(changed.count(), 1);
        QCOMPARE(d.writes, QStringList{orderKey});
        QCOMPARE(d.preferences->texts(orderKey), std::optional(written));
        QCOMPARE(d.store->productOrder(), written);
        QStringList keys;
        for (const CatalogEntry &listed : d.store->orderedEntries())
            keys.append(MainContractsStore::productKey(listed));
        // Listed entries can't show a product such as CU, so its key is removed before comparing:
        // CU, IF, RB, AU becomes IF, RB, AU. This comes after the checks above, which need the
        // complete list.
        written.removeIf([&keys](const QString &key) { return !keys.contains(key); });
        QCOMPARE(keys, written);
    }

    void aResetSavesAnEmptyOrderAndFallsBackToSectors()
    {
        Directory d(QStringList{"上期所:RB", "上期所:AU", "中金所:IF"});
        QSignalSpy changed(d.store.get(), &MainContractsStore::productOrderChanged);
        d.store->resetOrder();
        QCOMPARE(changed.count(), 1);
        QVERIFY(d.store->productOrder().isEmpty());
        QCOMPARE(d.writes, QStringList{orderKey});
        // A reset stores an empty list and doesn't remove the key, which would read back as no
        // value.
        QCOMPARE(d.preferences->texts(orderKey), std::optional(QStringList()));
        QCOMPARE(symbolsOf(d.store->orderedEntries()), (QStringList{"nf_IF2606", "nf_AU2606", "nf_RB2610"}));
    }
};

QTEST_GUILESS_MAIN(MainContractsStoreTest)
#include "tst_maincontractsstore.moc"
