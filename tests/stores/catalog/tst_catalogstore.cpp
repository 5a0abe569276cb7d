/*
 * Exercises CatalogStore from its construction to its end: how a cached catalog, a built-in
 * snapshot and fallback groups combine, how the rows are ordered, and how searches are memoized
 * and refreshes shared. A test first prepares its own fixture and options, since the store takes
 * up the cache and the snapshot when it is made, and then compares groups, rows or dates. The
 * fixture is declared before the store, so it is destroyed after it. Fixed dates and a scripted
 * remote loader keep the outcomes repeatable.
 */
#include "CatalogStoreFixture.h"
#include "market/instruments/OverseasFutures.h"
#include "market/instruments/USIndices.h"
#include "platform/ReferenceDate.h"
#include "stores/contracts/MainContractsStore.h"

#include <QJsonArray>
#include <QTest>

using namespace CatalogTesting;

namespace {

// Cache dates are set as offsets from this moment, so the comparisons do not depend on the day of
// the run.
const QDateTime bundledDate = utc(QStringLiteral("2026-03-01T00:00:00.000Z"));

QJsonArray rowsJson(const QList<CatalogEntry> &rows)
{
    QJsonArray array;
    for (const CatalogEntry &row : rows)
        array.append(row.toJson());
    return array;
}

QStringList symbols(const QList<CatalogEntry> &rows)
{
    QStringList list;
    for (const CatalogEntry &row : rows)
        list.append(row.instrument.symbol);
    return list;
}

// Groups that hold the fallback nodes already, so that only the given rows are listed.
QJsonObject cacheOf(const QList<CatalogEntry> &stocks)
{
    // Every given row goes into sh_a whatever its market, so a test can put futures or US stocks
    // there. The object has no "updated" and no "source" until a test adds them.
    return QJsonObject{{QStringLiteral("groups"), QJsonObject{{QStringLiteral("sh_a"), rowsJson(stocks)},
                                                              {QStringLiteral("hk_stocks"), QJsonArray()},
                                                              {QStringLiteral("us_stocks"), QJsonArray()},
                                                              {QStringLiteral("etf_hq_fund"), QJsonArray()}}}};
}

// A catalog of some size, its keys a worker's work for a while.
QList<CatalogEntry> manyStocks(int count)
{
    QList<CatalogEntry> rows;
    // Counting from 1 makes the first symbol sh600001 and leaves sh600000 free for a row the
    // caller adds.
    for (int i = 1; i <= count; ++i)
        rows.append(entry(QStringLiteral("sh%1").arg(600000 + i), QStringLiteral("沪股%1").arg(i)));
    return rows;
}

// Asks with filters that let everything through, so the query alone decides.
QStringList symbolsFound(CatalogStore &store, const QString &query)
{
    return symbols(store.results(query, QStringLiteral("全部市场"), QStringLiteral("全部类型"), false, {}));
}

} // namespace

class CatalogStoreTest : public QObject
{
    Q_OBJECT

private slots:
    void cacheAgainstBuiltInSnapshot_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<qint64>("cacheAge"); // seconds before the snapshot; -1: no "updated"
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QDateTime>("updated"); // invalid: none

        // The catalog's date is the cache's: the built-in one's only decides the merge.
        const QStringList both{QStringLiteral("sh600000"), QStringLiteral("sh600001")};
        // At equal dates a cache marked "oss" stands alone, and the snapshot's sh600000 does not
        // appear. One second older is already enough for a merge.
        QTest::newRow("shared, as new: used unchanged") << "oss" << qint64(0) << QStringList{"sh600001"} << bundledDate;
        QTest::newRow("shared, a second older: merged") << "oss" << qint64(1) << both << bundledDate.addSecs(-1);
        QTest::newRow("shared, undated: merged") << "oss" << qint64(-1) << both << QDateTime();
        // A negative age means newer, here by an hour. Without a source even that cache is merged
        // with the snapshot.
        QTest::newRow("not shared, newer: merged") << "" << qint64(-3600) << both << bundledDate.addSecs(3600);
    }

    void cacheAgainstBuiltInSnapshot()
    {
        QFETCH(QString, source);
        QFETCH(qint64, cacheAge);
        QFETCH(QStringList, rows);
        QFETCH(QDateTime, updated);

        CatalogStoreFixture fixture;
        QJsonObject cache = cacheOf({entry(QStringLiteral("sh600001"), QStringLiteral("邯郸钢铁"))});
        // The condition leaves out exactly -1, the mark for an undated cache. Other negative ages
        // pass: -3600 is negated and gives a date an hour after the snapshot.
        if (cacheAge >= 0 || cacheAge < -1)
            cache.insert(QStringLiteral("updated"), ReferenceDate::seconds(bundledDate.addSecs(-cacheAge)));
        if (!source.isEmpty())
            cache.insert(QStringLiteral("source"), source);
        fixture.writeCache(cache);
        // Forgets what the setup wrote, so that the last check sees just the writes of the store
        // itself.
        fixture.writes.clear();

        CatalogStoreOptions options = fixture.options();
        options.bundled = snapshot(bundledDate, {{QStringLiteral("sh_a"), {entry(QStringLiteral("sh600000"), QStringLiteral("浦发银行"))}}});
        const auto store = fixture.make(std::move(options));

        QCOMPARE(symbols(store->groups().value(QStringLiteral("sh_a"))), rows);
        // An invalid date in the table stands for no date, which the store reports as an empty
        // optional.
        QCOMPARE(store->updated(), updated.isValid() ? std::optional(updated) : std::nullopt);
        // Merging happens in memory: making the store must not write the result back to the cache.
        QVERIFY(fixture.writes.isEmpty());
    }

    void withoutCacheTheBuiltInSnapshotAndFallbacksServe()
    {
        CatalogStoreFixture fixture;
        CatalogStoreOptions options = fixture.options();
        options.bundled = snapshot(bundledDate, {{QStringLiteral("sh_a"), {entry(QStringLiteral("sh600000"), QStringLiteral("浦发银行"))}}});
        const auto store = fixture.make(std::move(options));

        // The built-in catalog has no date to show: its date only bounds the shared catalogs taken.
        QVERIFY(!store->updated());
        // With no cache, sh_a comes from the snapshot, and the groups the snapshot lacks are
        // filled in by the fallbacks.
        QVERIFY(store->groups().contains(QStringLiteral("hk_stocks")));
        QVERIFY(store->groups().contains(QStringLiteral("etf_hq_fund")));
        QVERIFY(store->groups().contains(QStringLiteral("sh_a")));
        QVERIFY(fixture.writes.isEmpty());
    }

    void anUnreadableCacheIsIgnored()
    {
        CatalogStoreFixture fixture;
        // This is valid JSON with a date but no groups. The cache is dropped as a whole, so not
        // even its date may show up in updated().
        fixture.preferences->set(QStringLiteral("catalog.v1"), QByteArray("{\"updated\": 3}"));
        const auto store = fixture.make(fixture.options());
        QVERIFY(!store->updated());
        QVERIFY(store->groups().contains(QStringLiteral("hk_stocks")));
    }

    void fallbackGroups_data()
    {
        QTest::addColumn<bool>("withLists");
        QTest::addColumn<QStringList>("nodes");
        QTest::newRow("lists at hand") << true << QStringList{"etf_hq_fund", "hk_stocks", "us_stocks"};
        // The ETF and Hong Kong groups are created even from empty lists, while the US group is
        // left out.
        QTest::newRow("empty lists: no US group") << false << QStringList{"etf_hq_fund", "hk_stocks"};
    }

    void fallbackGroups()
    {
        QFETCH(bool, withLists);
        QFETCH(QStringList, nodes);
        const QList<CatalogEntry> list{entry(QStringLiteral("rt_hk00700"), QStringLiteral("腾讯控股"))};
        CatalogGroups groups;
        // One list can serve for all three parameters, because just the names of the created
        // groups are compared.
        CatalogStore::addFallbackGroups(groups, withLists ? list : QList<CatalogEntry>(),
                                        withLists ? list : QList<CatalogEntry>(), withLists ? list : QList<CatalogEntry>());
        QCOMPARE(groups.keys(), nodes);

        // Present groups stay, even empty ones.
        CatalogGroups present{{QStringLiteral("hk_stocks"), {}}, {QStringLiteral("us_stocks"), {}}};
        CatalogStore::addFallbackGroups(present, list, list, list);
        QVERIFY(present.value(QStringLiteral("hk_stocks")).isEmpty());
        QVERIFY(present.value(QStringLiteral("us_stocks")).isEmpty());
    }

    void rowsAreFuturesFirstThenByCodePoint()
    {
        CatalogStoreFixture fixture;
        QJsonObject cache = cacheOf({entry(QStringLiteral("sh600000"), QStringLiteral("浦发银行")),
                                     entry(QStringLiteral("gb_aapl"), QStringLiteral("苹果"), QStringLiteral("美股")),
                                     entry(QStringLiteral("nf_RB2610"), QStringLiteral("螺纹钢2610"), QStringLiteral("上期所")),
                                     entry(QStringLiteral("hf_CL"), QStringLiteral("组里的原油"), QStringLiteral("海外期货"))});
        fixture.writeCache(cache);
        const auto store = fixture.make(fixture.options());

        const QStringList listed = symbols(store->entries());
        // Of the four cached rows three add to the list, as hf_CL is already among the overseas
        // futures. The other 3 are the US indices gb_ixic, gb_ndx and gb_nxtq.
        QCOMPARE(listed.size(), CatalogService::overseasEntries().size() + 3 + 3);
        // The overseas futures fill the positions before the domestic contract, so its index
        // equals their number.
        QCOMPARE(listed.indexOf(QStringLiteral("nf_RB2610")), CatalogService::overseasEntries().size());
        // The five rows after the futures are in one run by symbol, with the indices between the
        // cached gb_aapl and sh600000 and not in a block of their own.
        QCOMPARE(listed.mid(listed.size() - 5),
                 (QStringList{"gb_aapl", "gb_ixic", "gb_ndx", "gb_nxtq", "sh600000"}));
        QVERIFY(std::is_sorted(listed.cbegin(), listed.cbegin() + CatalogService::overseasEntries().size()));
        // The fixed row wins over a group's row of the same symbol.
        const CatalogEntry crude = store->entries().at(listed.indexOf(QStringLiteral("hf_CL")));
        QCOMPARE(crude.instrument.name, QStringLiteral("纽约原油"));
    }

    void emptyGroupsLeaveTheFixedRows()
    {
        CatalogStoreFixture fixture;
        fixture.writeCache(cacheOf({}));
        const auto store = fixture.make(fixture.options());
        QList<CatalogEntry> overseas = CatalogService::overseasEntries();
        // The sort makes the expected list independent of the order in which overseasEntries()
        // returns its rows. USIndices::entries() is appended as it is, so it has to be in symbol
        // order already.
        std::sort(overseas.begin(), overseas.end(), [](const CatalogEntry &a, const CatalogEntry &b) {
            return a.instrument.symbol < b.instrument.symbol;
        });
        QCOMPARE(store->entries(), overseas + USIndices::entries());
    }

    // The memo holds 16 requests and drops the one computed first. After q1 to q16, the repeated
    // q1 is a hit and gains no time, so q17 pushes it out. Asking q1 again computes it anew as the
    // youngest entry, and now q2 is the oldest and goes.
    void theSearchMemoEvictsInOrderOfFirstComputation()
    {
        CatalogStoreFixture fixture;
        fixture.writeCache(cacheOf({}));
        const auto store = fixture.make(fixture.options());
        const auto ask = [&store](int n) {
            store->results(QStringLiteral("q%1").arg(n), QStringLiteral("全部市场"), QStringLiteral("全部类型"), false, {});
        };
        const auto held = [&store](int n) {
            // The checks rely on isMemoized not storing anything: if held(1) put q1 back after
            // q17, q2 would be pushed out and the next check would fail.
            return store->isMemoized(QStringLiteral("q%1").arg(n), QStringLiteral("全部市场"), QStringLiteral("全部类型"), false, {});
        };

        for (int n = 1; n <= 16; ++n)
            ask(n);
        ask(1); // a hit keeps its age
        QVERIFY(held(1));
        ask(17);
        QVERIFY(!held(1));
        QVERIFY(held(2));
        ask(1);
        QVERIFY(held(1));
        QVERIFY(!held(2));
    }

    // A request with a query is remembered by its normalized text alone, so "RB", the full-width
    // form and " rb " share an entry whatever the filters or favourites say.
    void equivalentRequestsShareOneMemoEntry()
    {
        CatalogStoreFixture fixture;
        fixture.writeCache(cacheOf({entry(QStringLiteral("sh600000"), QStringLiteral("浦发银行"))}));
        const auto store = fixture.make(fixture.options());
        const QSet<QString> favorites{QStringLiteral("sh600000")};

        const auto found = store->results(QStringLiteral("RB"), QStringLiteral("全部市场"), QStringLiteral("全部类型"), false, {});
        QVERIFY(store->isMemoized(QStringLiteral("ｒｂ"), QStringLiteral("ETF"), QStringLiteral("股票"), true, favorites));
        QCOMPARE(store->results(QStringLiteral(" rb "), QStringLiteral("港股"), QStringLiteral("指数"), true, favorites), found);

        // Without a query the filters make the request.
        store->results(QString(), QStringLiteral("沪市 A 股"), QStringLiteral("全部类型"), true, favorites);
        QVERIFY(store->isMemoized(QString(), QStringLiteral("沪市 A 股"), QStringLiteral("全部类型"), true, favorites));
        // Changing just the favourites flag, or just the market as in the next check, makes a
        // different request.
        QVERIFY(!store->isMemoized(QString(), QStringLiteral("沪市 A 股"), QStringLiteral("全部类型"), false, favorites));
        QVERIFY(!store->isMemoized(QString(), QStringLiteral("ETF"), QStringLiteral("全部类型"), true, favorites));
    }

    void aSearchBeforeTheKeysLandFindsWhatTheKeysFind_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("found");

        QTest::newRow("code") << "600000" << QStringList{"sh600000"};
        QTest::newRow("name") << "浦发" << QStringList{"sh600000"};
        QTest::newRow("display code, any case") << "RB2605" << QStringList{"nf_RB2605"};
        QTest::newRow("month code") << "rb05" << QStringList{"nf_RB2605"};
        QTest::newRow("English name") << "pudong" << QStringList{"sh600000"};
        QTest::newRow("initials") << "pfyh" << QStringList{"sh600000"};
        QTest::newRow("pinyin") << "pufa" << QStringList{"sh600000"};
        QTest::newRow("pinyin and code") << "lwg 05" << QStringList{"nf_RB2605"};
    }

    // Keys are computed on a worker, off the window's path; a query typed at once, before
    // they are in, still finds the rows only Latin letters find.
    void aSearchBeforeTheKeysLandFindsWhatTheKeysFind()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, found);

        CatalogStoreFixture fixture;
        CatalogEntry pufa = entry(QStringLiteral("sh600000"), QStringLiteral("浦发银行"));
        pufa.englishName = QStringLiteral("Pudong Bank");
        // The 300 filler rows come first and match none of the queries, so each search has to get
        // through them to the two rows that count.
        QList<CatalogEntry> rows = manyStocks(300) << pufa
                                                   << entry(QStringLiteral("nf_RB2605"), QStringLiteral("螺纹钢2605"),
                                                            QStringLiteral("上期所"), QStringLiteral("期货合约"));
        fixture.writeCache(cacheOf(rows));
        const auto store = fixture.make(fixture.options());
        // Nothing waits between making the store and asking, so the result must be right whether
        // or not the worker has delivered its keys.
        QCOMPARE(symbolsFound(*store, query), found);
    }

    void theCoordinatedRefreshRunsOrJoinsACatalogRefresh()
    {
        CatalogStoreFixture fixture;
        // Declared before the store so that it outlives it; the options hold a plain pointer to
        // it.
        MainContractsStore contracts(*fixture.preferences, [&fixture] { return fixture.now; });
        CatalogStoreOptions options = fixture.options();
        options.remoteLoader = fixture.remote.function();
        options.mainContracts = &contracts;
        auto store = fixture.make(std::move(options));
        // Making the store with mainContracts set is what installs this action.
        QVERIFY(contracts.coordinatedRefresh());

        // The first call fetches the action and the second starts it. The refresh on the next line
        // finds that load still running and joins it, so the loader is called once.
        auto coordinated = capture(contracts.coordinatedRefresh()());
        auto joining = capture(store->refresh());
        QCOMPARE(fixture.remote.calls, 1);
        fixture.remote.fail(QStringLiteral("不可用"));
        // Both callers get true from the one shared load, although the loader failed.
        QVERIFY(awaited(coordinated).value);
        QVERIFY(awaited(joining).value);
        QCOMPARE(fixture.remote.calls, 1);

        // The store's end cancels its retry, and the action held for it does nothing.
        QCOMPARE(fixture.sleeps.pending(), QList<double>{5});
        // A retry is waiting at this point. After the reset, spin() lets its cancellation run
        // before the pending waits are checked again.
        store.reset();
        spin();
        QVERIFY(fixture.sleeps.pending().isEmpty());
        // The contracts store still holds the action. It completes with true and the loader's
        // count stays at 1.
        QVERIFY(awaited(contracts.coordinatedRefresh()()).value);
        QCOMPARE(fixture.remote.calls, 1);
    }
};

QTEST_GUILESS_MAIN(CatalogStoreTest)
#include "tst_catalogstore.moc"
