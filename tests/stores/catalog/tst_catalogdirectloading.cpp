/*
 * Checks the catalog store when it loads each directory itself, through loaders backed by
 * in-memory tables. A test sets rows, jobs, failures or a held node, builds the store over them,
 * starts a pass and compares the load log, groups, errors, cache writes and pending sleeps. Time
 * moves only as the test says, so a retry runs when its sleep is fired. The directories are
 * declared before the store so that they outlive it.
 */
#include "CatalogStoreFixture.h"
#include "FakeDirectories.h"
#include "ErrorText.h"
#include "platform/ReferenceDate.h"

#include <QJsonArray>
#include <QTest>

using namespace CatalogTesting;

namespace {

// The node is the product code plus a suffix, so "AU" gives "AU_qh".
CatalogJob futuresJob(const QString &product)
{
    return CatalogJob{product + QStringLiteral("_qh"), QStringLiteral("上期所"), true, product};
}

} // namespace

class CatalogDirectLoadingTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<CatalogStore> directStore(CatalogStoreFixture &fixture, FakeDirectories &directories)
    {
        CatalogStoreOptions options = fixture.options();
        // The loaders keep a pointer to the directories, so these must live as long as the store.
        options.loaders = directories.loaders();
        auto store = fixture.make(std::move(options));
        // Drops what was recorded during construction, so later checks see only what the test
        // causes.
        fixture.reset();
        return store;
    }

private slots:
    void aFullPassLoadsEveryDirectoryAndAppliesThem()
    {
        CatalogStoreFixture fixture;
        FakeDirectories directories;
        const auto store = directStore(fixture, directories);
        awaited(store->refresh());

        // Eight loads but a total of 7: the futures listing only tells which jobs exist and is not
        // counted as a directory.
        QCOMPARE(directories.loaded, (QStringList{"futures", "etf_hq_fund", "hs_bjs", "hs_s", "sh_a", "sz_a",
                                                  "hk_stocks", "us_stocks"}));
        QCOMPARE(store->total(), 7);
        QCOMPARE(store->completed(), 7);
        QVERIFY(store->errors().isEmpty());
        QCOMPARE(store->groups().value(QStringLiteral("sh_a")), directories.rows.value(QStringLiteral("sh_a")));
        QCOMPARE(store->updated(), std::optional(fixture.now));
        QVERIFY(fixture.writes.contains(QStringLiteral("catalog.v1")));
        // A catalog from the shared service is saved with a source; its absence marks one that was
        // loaded directly.
        QVERIFY(!fixture.cache().contains(QStringLiteral("source")));
        QCOMPARE(fixture.remote.calls, 0);
        QVERIFY(fixture.sleeps.pending().isEmpty());
    }

    void futuresDirectoriesComeFirstByNode()
    {
        CatalogStoreFixture fixture;
        FakeDirectories directories;
        // Given out of order on purpose, as the store has to sort them by node. Three jobs on top
        // of the seven fixed directories make the total of 10. AU_qh and ZN_qh have no rows here,
        // yet they are loaded and counted all the same.
        directories.jobs = {futuresJob("ZN"), futuresJob("AU"), futuresJob("RB")};
        const auto store = directStore(fixture, directories);
        awaited(store->refresh());
        QCOMPARE(store->total(), 10);
        QCOMPARE(directories.loaded.mid(1, 4), (QStringList{"AU_qh", "RB_qh", "ZN_qh", "etf_hq_fund"}));
    }

    void aFailingDirectoryKeepsTheCatalogAndIsRetriedAlone()
    {
        CatalogStoreFixture fixture;
        FakeDirectories directories;
        // An empty answer counts as a failure, so a directory that suddenly lists nothing cannot
        // wipe out its group.
        directories.rows[QStringLiteral("sh_a")] = {};
        const auto store = directStore(fixture, directories);
        const CatalogGroups before = store->groups();
        awaited(store->refresh());

        QCOMPARE(store->errors(), QStringList{"沪市 A 股 / sh_a：品种目录为空或不完整"});
        // The other six directories did load, but their rows are held back while one is missing.
        QCOMPARE(store->groups(), before);
        QVERIFY(!store->updated());
        QVERIFY(fixture.writes.contains(QStringLiteral("catalog.v1"))); // every pass ends saved
        QCOMPARE(fixture.sleeps.pending(), QList<double>{5});

        // Clearing the log lets the next check show what the retry alone loads.
        directories.loaded.clear();
        directories.rows[QStringLiteral("sh_a")] = {entry("sh600000", "浦发银行")};
        fixture.sleeps.fire(5);
        QCOMPARE(directories.loaded, QStringList{"sh_a"});
        QVERIFY(store->errors().isEmpty());
        // The retry counts only what failed before, so the total drops from 7 to 1.
        QCOMPARE(store->total(), 1);
        // This row was not loaded again: it was kept from the first pass and applied once sh_a
        // arrived.
        QCOMPARE(store->groups().value(QStringLiteral("hs_bjs")), directories.rows.value(QStringLiteral("hs_bjs")));
        QCOMPARE(store->groups().value(QStringLiteral("sh_a")), directories.rows.value(QStringLiteral("sh_a")));
        QVERIFY(!store->retryAt());
    }

    void failuresAreListedByKeyAndCountedWhileRetrying()
    {
        CatalogStoreFixture fixture;
        FakeDirectories directories;
        directories.failing = {{"futures", "目录断开"}, {"hs_bjs", "超时"}};
        // The pass stops at sh_a, which comes after both failing loads, so the status can be read
        // with two errors known and the pass still running.
        directories.held = QStringLiteral("sh_a");
        const auto store = directStore(fixture, directories);
        auto pass = capture(store->refresh());

        QCOMPARE(store->errors(), (QStringList{"期货市场目录：目录断开", "北交所 / hs_bjs：超时"}));
        QCOMPARE(store->statusMessage(), QStringLiteral("目录更新失败 · 正在重试（2 项）"));
        directories.release();
        awaited(pass);
        // Only the start is compared, because the text goes on with the time of the retry.
        QVERIFY(store->statusMessage().value_or(QString()).startsWith(QStringLiteral("目录更新失败（2 项） · 自动重试 ")));
    }

    void usPagesAreReportedSparingly()
    {
        CatalogStoreFixture fixture;
        FakeDirectories directories;
        // Of 35 pages, the first, every tenth and the last are announced: 1, 10, 20, 30 and 35.
        // The final empty text clears the progress when the load is over, which makes six signals
        // in all.
        directories.usPages = 35;
        const auto store = directStore(fixture, directories);
        QStringList reported;
        connect(store.get(), &CatalogStore::usProgressChanged, this, [&] { reported.append(store->usProgress()); });
        awaited(store->refresh());
        QCOMPARE(reported, (QStringList{"美股目录 1/35 页", "美股目录 10/35 页", "美股目录 20/35 页",
                                        "美股目录 30/35 页", "美股目录 35/35 页", ""}));
    }

    void aPassCutShortByTheStoresEndWritesNothing()
    {
        CatalogStoreFixture fixture;
        FakeDirectories directories;
        directories.held = QStringLiteral("etf_hq_fund");
        auto store = directStore(fixture, directories);
        auto pass = capture(store->refresh());
        // The store goes while the load still waits at the gate. Opening the gate afterwards
        // resumes the load, which then finds its token cancelled, so no directory after
        // etf_hq_fund is asked for.
        store.reset();
        directories.release();
        QVERIFY(awaited(pass).cancelled());
        QCOMPARE(directories.loaded, (QStringList{"futures", "etf_hq_fund"}));
        QVERIFY(!fixture.writes.contains(QStringLiteral("catalog.v1")));
    }

    void aCachedCatalogYoungerThanSixHoursIsUsed_data()
    {
        QTest::addColumn<int>("hours");
        QTest::addColumn<bool>("refreshes");
        // The limit itself is already too old: 5 hours is used as it stands, exactly 6 hours loads
        // again.
        QTest::newRow("5 h") << 5 << false;
        QTest::newRow("6 h") << 6 << true;
    }

    void aCachedCatalogYoungerThanSixHoursIsUsed()
    {
        QFETCH(int, hours);
        QFETCH(bool, refreshes);
        CatalogStoreFixture fixture;
        // The age is written as seconds since the reference date. For the 5 h row that is the
        // fixture's time less 18000 seconds.
        fixture.writeCache(QJsonObject{
            {QStringLiteral("groups"), QJsonObject{{QStringLiteral("us_stocks"), QJsonArray{entry("gb_aapl", "苹果", "美股").toJson()}}}},
            {QStringLiteral("updated"), ReferenceDate::seconds(fixture.now.addSecs(-3600 * hours))}});
        FakeDirectories directories;
        const auto store = directStore(fixture, directories);
        awaited(store->loadIfNeeded());
        QCOMPARE(!directories.loaded.isEmpty(), refreshes);
        QVERIFY(fixture.sleeps.pending().isEmpty()); // no periodic check in this mode
    }

    // Keys of the first rows are still being made on a worker when a product load renames
    // one of them: that row keeps the key of its new name, the others get theirs.
    void keysFromAWorkerNeverOverwriteARenamedRow()
    {
        CatalogStoreFixture fixture;
        // With months 1000 to 1299 this makes 301 rows, the first of which is the one to be
        // renamed.
        QList<CatalogEntry> contracts{rebar};
        for (int month = 1000; month < 1300; ++month)
            contracts.append(entry(QStringLiteral("nf_RB%1").arg(month), QStringLiteral("螺纹钢%1").arg(month),
                                   QStringLiteral("上期所"), QStringLiteral("期货合约")));
        QJsonArray cached;
        for (const CatalogEntry &row : std::as_const(contracts))
            cached.append(row.toJson());
        // The cache holds the old name, so the keys the worker starts on are those of the old
        // name.
        fixture.writeCache(QJsonObject{{QStringLiteral("groups"), QJsonObject{{QStringLiteral("RB_qh"), cached}}}});
        FakeDirectories directories;
        directories.jobs = {futuresJob("RB")};
        contracts.first().instrument.name = QStringLiteral("线材2610");
        directories.rows[QStringLiteral("RB_qh")] = contracts;
        const auto store = directStore(fixture, directories);

        // Nothing here waits: the rename is done before the worker's keys can land.
        auto renaming = capture(store->refreshProduct(rebar.instrument));
        // The fake loaders answer without suspending, so the whole refresh ends before the event
        // loop runs. If it had to wait, the worker's keys could land first and the test would no
        // longer cover the late arrival.
        QVERIFY(renaming.isReady());
        // Now the late keys may land, after the rename.
        spin();
        QVERIFY(awaited(renaming).value);

        const auto found = [&store](const QString &query) {
            QStringList symbols;
            for (const CatalogEntry &row : store->results(query, {}, {}, false, {}))
                symbols.append(row.instrument.symbol);
            return symbols;
        };
        // The three searches cover the new name in full pinyin, the initials of the old name,
        // which must find nothing, and the last row, whose key still has to come from the worker.
        QCOMPARE(found(QStringLiteral("xiancai2610")), QStringList{"nf_RB2610"});
        QCOMPARE(found(QStringLiteral("lwg2610")), QStringList());
        QCOMPARE(found(QStringLiteral("luowengang1299")), QStringList{"nf_RB1299"});
    }

    void productDirectories()
    {
        CatalogStoreFixture fixture;
        FakeDirectories directories;
        // The first job has no product and is not a futures job, so a product search passes over
        // it.
        directories.jobs = {CatalogJob{"hs_s", "指数", false, std::nullopt}, futuresJob("AU"), futuresJob("RB")};
        directories.failing = {{"AU_qh", "超时"}};
        const auto store = directStore(fixture, directories);

        // AU_qh fails on the way, but the search goes on to RB_qh and succeeds.
        QVERIFY(awaited(store->refreshProduct(rebar.instrument)).value);
        QCOMPARE(directories.loaded, (QStringList{"futures", "AU_qh", "RB_qh"}));
        QCOMPARE(store->groups().value(QStringLiteral("RB_qh")), QList<CatalogEntry>{rebar});
        QVERIFY(store->entries().contains(rebar));
        QVERIFY(fixture.writes.contains(QStringLiteral("catalog.v1")));

        // Now listed under RB_qh, the product is looked for there first.
        directories.loaded.clear();
        // The symbol differs from the stored row, yet both belong to RB, so AU_qh is not tried
        // again.
        const auto main = awaited(store->refreshProduct(Instrument{"nf_RB0", "螺纹钢主力"}));
        QCOMPARE(failureText(main.error), QStringLiteral("no error"));
        QCOMPARE(directories.loaded, (QStringList{"futures", "RB_qh"}));

        const Instrument copper{QStringLiteral("nf_CU2610"), QStringLiteral("沪铜2610")};
        // No directory lists CU at this point, so the search ends in an error that is kept for the
        // product and also shown among the store's errors.
        const auto failed = awaited(store->refreshProduct(copper));
        QCOMPARE(failed.errorAs<MarketError>()->message(), QStringLiteral("未能获取 CU 月份合约目录"));
        QCOMPARE(store->productFailure(copper), QStringLiteral("沪铜2610 月份目录：未能获取 CU 月份合约目录"));
        QCOMPARE(store->errors(), QStringList{"沪铜2610 月份目录：未能获取 CU 月份合约目录"});
        QCOMPARE(fixture.sleeps.pending(), QList<double>{5});

        // The retry pass counts and loads the pending product first.
        directories.loaded.clear();
        // The copper contract is put under RB_qh to show that a product is found by its rows,
        // whatever the node is called.
        directories.rows[QStringLiteral("RB_qh")] = {rebar, entry("nf_CU2610", "沪铜2610", "上期所", "期货合约")};
        directories.failing.clear();
        fixture.sleeps.fire(5);
        // AU_qh no longer fails but answers with no rows, so the search moves on to RB_qh and
        // finds copper there.
        QCOMPARE(directories.loaded.mid(0, 3), (QStringList{"futures", "AU_qh", "RB_qh"}));
        QVERIFY(!store->productFailure(copper));
        QVERIFY(store->errors().isEmpty());
    }
};

// This main runs a core application without a display. The moc include below it is needed because
// the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(CatalogDirectLoadingTest)
#include "tst_catalogdirectloading.moc"
