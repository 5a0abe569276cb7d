#include "ErrorText.h"
#include "platform/ReferenceDate.h"
#include "platform/SettingsStore.h"
#include "stores/contracts/MainContractsStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

namespace {

const QDateTime generated = QDateTime::fromString(QStringLiteral("2026-03-01T00:00:00.000Z"), Qt::ISODateWithMs);

QString stamp(const QDateTime &instant)
{
    return instant.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"));
}

CatalogEntry row(const QString &symbol, const QString &market)
{
    return CatalogEntry{Instrument{symbol, symbol}, market, QStringLiteral("期货合约")};
}

// A snapshot of two futures nodes whose section names RB2610 and TA609.
BundledCatalog snapshot(const QDateTime &date, const QString &sectionStamp = QString())
{
    const CatalogEntry rebar = row(QStringLiteral("nf_RB2610"), QStringLiteral("上期所"));
    const CatalogEntry pta = row(QStringLiteral("nf_TA609"), QStringLiteral("郑商所"));
    BundledCatalog catalog;
    catalog.generatedAt = stamp(date);
    catalog.groups = {{QStringLiteral("RB_qh"), {rebar}}, {QStringLiteral("TA_qh"), {pta}}};
    SharedMainContracts section;
    section.generatedAt = sectionStamp.isEmpty() ? catalog.generatedAt : sectionStamp;
    section.groups = {{QStringLiteral("RB_qh"), {MainContractMatch{rebar, QStringLiteral("2026-02-27"), 100, 5}}},
                      {QStringLiteral("TA_qh"), {MainContractMatch{pta, QStringLiteral("2026-02-27"), 100, 5}}}};
    catalog.mainContracts = section;
    return catalog;
}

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
        without.mainContracts.reset();
        QCOMPARE(failureOf([&] { store.validateShared(without); }), QStringLiteral("OSS 品种目录与主力目录版本不一致"));
        QCOMPARE(failureOf([&] { store.validateShared(snapshot(generated, stamp(generated.addSecs(-1)))); }),
                 QStringLiteral("OSS 品种目录与主力目录版本不一致"));
        BundledCatalog uncovered = snapshot(generated);
        uncovered.groups.insert(QStringLiteral("CU_qh"), {row(QStringLiteral("nf_CU2610"), QStringLiteral("上期所"))});
        QCOMPARE(failureOf([&] { store.validateShared(uncovered); }), QStringLiteral("OSS 主力目录不完整"));

        // Without a directory held, any date passes.
        store.applyShared(store.validateShared(snapshot(generated)));
        QCOMPARE(failureOf([&] { store.validateShared(snapshot(generated.addSecs(-1))); }),
                 QStringLiteral("共享主力目录版本较旧，等待新目录"));
        QCOMPARE(failureOf([&] { store.validateShared(snapshot(generated)); }), QStringLiteral("no error"));
    }

    void anAppliedSectionIsPublishedSortedAndSaved()
    {
        const auto preferences = SettingsStore::inMemory();
        QStringList writes;
        preferences->setWriteObserver([&writes](const QString &key) { writes.append(key); });
        MainContractsStore store(*preferences, [] { return generated; });
        QSignalSpy entries(&store, &MainContractsStore::entriesChanged);

        const SharedMainContracts section = store.validateShared(snapshot(generated));
        QVERIFY(writes.isEmpty());
        store.applyShared(section);
        QCOMPARE(store.updated(), std::optional(generated));
        // Market order: 上期所 before 郑商所.
        QCOMPARE(store.entries().size(), 2);
        QCOMPARE(store.entries().at(0).instrument.symbol, QStringLiteral("nf_RB2610"));
        QCOMPARE(store.entries().at(1).instrument.symbol, QStringLiteral("nf_TA609"));
        QCOMPARE(entries.count(), 1);

        const QJsonObject cache = QJsonDocument::fromJson(*preferences->data(QStringLiteral("mainContracts.v3"))).object();
        QCOMPARE(cache.value(QStringLiteral("updated")).toDouble(), ReferenceDate::seconds(generated));
        QVERIFY(cache.value(QStringLiteral("errors")).toArray().isEmpty());
        QCOMPARE(cache.value(QStringLiteral("groups")).toObject().keys(), (QStringList{"RB_qh", "TA_qh"}));

        // The same section again is taken again and saved again.
        writes.clear();
        store.applyShared(store.validateShared(snapshot(generated)));
        QCOMPARE(writes, QStringList{"mainContracts.v3"});
    }
};

QTEST_GUILESS_MAIN(MainContractsStoreTest)
#include "tst_maincontractsstore.moc"
