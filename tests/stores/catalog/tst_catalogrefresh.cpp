/*
 * Checks the catalog store when it takes whole snapshots from a shared service instead of loading
 * directories one by one. Most tests start a refresh, leave it waiting on a manual remote, then
 * answer or fail that call and look at groups, errors, signals, cache writes and pending sleeps. A
 * snapshot is taken as a whole or not at all, together with its main-contract section. The tests
 * of the default loader use a real shared client, fed with a signed catalog one request at a time.
 * Time stands still unless a test sets the clock or fires a sleep.
 */
#include "CatalogFixture.h"
#include "CatalogStoreFixture.h"
#include "market/quotes/MarketError.h"
#include "platform/ReferenceDate.h"
#include "stores/contracts/MainContractsStore.h"

#include <QJsonArray>
#include <QTest>

using namespace CatalogTesting;

namespace {

// The date of the built-in catalog. Snapshots are judged against it: an older one is refused, an
// equal or newer one may be taken.
const QDateTime held = utc(QStringLiteral("2026-03-01T00:00:00.000Z"));
const QDateTime newer = held.addSecs(3600);

const CatalogEntry pufa = entry(QStringLiteral("sh600000"), QStringLiteral("浦发银行"));
const CatalogEntry tencent = entry(QStringLiteral("rt_hk00700"), QStringLiteral("腾讯控股"), QStringLiteral("港股"));
// Both rows belong to product RB, but only the second is a contract with a month. Tests use the
// pair to tell a match by product from a match by symbol.
const CatalogEntry rebarMain = entry(QStringLiteral("nf_RB0"), QStringLiteral("螺纹钢主力"), QStringLiteral("上期所"), QStringLiteral("主力连续"));
// FakeDirectories.h has a constant of the same name in CatalogTesting. Including it here would
// make the name ambiguous under the using directive above.
const CatalogEntry rebar = entry(QStringLiteral("nf_RB2610"), QStringLiteral("螺纹钢2610"), QStringLiteral("上期所"), QStringLiteral("期货合约"));

// Passes the row checks: no group is empty, no symbol repeats within a group and each row has a
// name.
CatalogGroups goodGroups()
{
    return {{QStringLiteral("sh_a"), {pufa}}, {QStringLiteral("hk_stocks"), {tencent}}};
}

// A snapshot of `groups` and the RB_qh node, with a main-contract section naming RB2610, as
// the shared catalog sends it.
BundledCatalog withSection(const QDateTime &generated, const QString &sectionStamp = QString(),
                           CatalogGroups groups = {{QStringLiteral("sh_a"), {pufa}}})
{
    // Added to whatever the caller passes, so a catalog built here is never without groups.
    groups.insert(QStringLiteral("RB_qh"), {rebarMain, rebar});
    BundledCatalog catalog = snapshot(generated, std::move(groups));
    SharedMainContracts section;
    // By default the section carries the catalog's own stamp. Passing another one makes the two
    // disagree, which the store must refuse.
    section.generatedAt = sectionStamp.isEmpty() ? catalog.generatedAt : sectionStamp;
    section.groups.insert(QStringLiteral("RB_qh"), {MainContractMatch{rebar, QStringLiteral("2026-02-27"), 1000, 10}});
    catalog.mainContracts = section;
    return catalog;
}

// Object-store answers the test gives, one request at a time.
class ManualFetch
{
public:
    SharedCatalogClient::Fetch function()
    {
        // The returned function points back at this object, so it has to outlive the client that
        // calls it.
        return [this](QUrl url, CancelToken token) { return fetch(std::move(url), std::move(token)); };
    }

    // File names asked for, in order.
    QStringList requested;

    // Answers the oldest request. One must be waiting, as the queue is read without a check.
    void answer(const QByteArray &bytes)
    {
        // The copied pointer keeps the continuation alive after it has left the queue. Resuming it
        // may let the client ask for its next file, which then joins the end of the queue.
        const auto call = m_pending.front();
        m_pending.pop_front();
        call->resume(bytes);
        spin();
    }

private:
    // Not a coroutine itself: it runs to its end when called and hands back the waiting task. The
    // request is therefore logged and queued by the time the caller holds that task.
    QCoro::Task<QByteArray> fetch(QUrl url, CancelToken token)
    {
        requested.append(url.fileName());
        auto call = Continuation<QByteArray>::make();
        m_pending.push_back(call);
        return awaitReply(call, std::move(token));
    }

    std::deque<std::shared_ptr<Continuation<QByteArray>>> m_pending;
};

// A signed shared catalog dated `newer` as the object store serves it.
struct PublishedCatalog
{
    TestSigningKey key;
    QByteArray file;
    QByteArray manifest;

    PublishedCatalog()
    {
        // Signed with the key whose public half goes to the client below, so the client can verify
        // the publication.
        const auto publication = CatalogFixture::publish(CatalogFixture::document(stamp(newer)), key);
        file = publication.file;
        manifest = CatalogFixture::bytes(publication.manifest);
    }

    // The fetch function replaces the network, and only the file name of each URL is looked at.
    // The client refers to the fixture and the fetch object, so both must outlive it.
    std::unique_ptr<SharedCatalogClient> client(CatalogStoreFixture &fixture, ManualFetch &fetch) const
    {
        return std::make_unique<SharedCatalogClient>(*fixture.preferences,
                                                     QStringLiteral("http://127.0.0.1:9/updates/catalog/"),
                                                     key.publicKeyBase64(), std::nullopt, fetch.function(),
                                                     [&fixture] { return fixture.now; });
    }
};

// Serialised and signed once per program.
const PublishedCatalog &publishedCatalog()
{
    // Built on the first call and then shared. It is const, so one test cannot change what another
    // one reads.
    static const PublishedCatalog catalog;
    return catalog;
}

} // namespace

class CatalogRefreshTest : public QObject
{
    Q_OBJECT

    // A store holding a built-in catalog dated `held`, refreshed through the manual remote.
    std::unique_ptr<CatalogStore> remoteStore(CatalogStoreFixture &fixture, MainContractsStore *contracts = nullptr)
    {
        // The built-in catalog has sh_a alone, which lets a test tell an accepted snapshot from a
        // refused one by the groups. Without a main-contract store, the option stays null.
        CatalogStoreOptions options = fixture.options();
        options.bundled = snapshot(held, {{QStringLiteral("sh_a"), {pufa}}});
        options.remoteLoader = fixture.remote.function();
        options.mainContracts = contracts;
        auto store = fixture.make(std::move(options));
        // Forgets the signals and writes of the construction, so a check that something was not
        // written concerns the refresh only.
        fixture.reset();
        return store;
    }

private slots:
    void aSharedCatalogWithoutHostOrKeyIsNeverRefreshed_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("refreshes");
        const QString base = QStringLiteral("https://catalog.example/updates/catalog/");
        const QString key = QString(43, u'A') + u'=';
        // Host and key are both required; each of the first three rows lacks at least one of them.
        QTest::newRow("neither") << QString() << QString() << false;
        QTest::newRow("no host") << QString() << key << false;
        QTest::newRow("no key") << base << QString() << false;
        QTest::newRow("both") << base << key << true;
    }

    void aSharedCatalogWithoutHostOrKeyIsNeverRefreshed()
    {
        QFETCH(QString, base);
        QFETCH(QString, key);
        QFETCH(bool, refreshes);
        CatalogStoreFixture fixture;
        int fetches = 0;
        // The co_return after the throw is never reached, but it makes the lambda a coroutine. The
        // error then travels inside the task, as a failed download would, instead of leaving the
        // call directly.
        const auto unreachable = [&fetches](QUrl, CancelToken) -> QCoro::Task<QByteArray> {
            ++fetches;
            throw MarketError(QStringLiteral("共享目录服务暂不可用"));
            co_return {};
        };
        SharedCatalogClient client(*fixture.preferences, base, key, std::nullopt, unreachable);
        CatalogStoreOptions options = fixture.options();
        options.bundled = snapshot(held, {{QStringLiteral("sh_a"), {pufa}}});
        CatalogStore store(*fixture.preferences, client, std::move(options));
        // Both ways in are tried, the automatic load and the explicit refresh. Neither may reach
        // the fetch function when the setup is incomplete.
        awaited(store.loadIfNeeded());
        awaited(store.refresh());

        QCOMPARE(store.refreshes(), refreshes);
        // Only whether a fetch happened is compared, not how many, since two loads were asked for.
        QCOMPARE(fetches > 0, refreshes);
        QCOMPARE(store.errors().isEmpty(), !refreshes);
        QCOMPARE(store.statusMessage().has_value(), refreshes);
        QCOMPARE(store.retryAt().has_value(), refreshes);
        QCOMPARE(fixture.sleeps.pending().isEmpty(), !refreshes);
        // The built-in catalog is served either way.
        QVERIFY(std::any_of(store.entries().cbegin(), store.entries().cend(),
                            [](const CatalogEntry &row) { return row.instrument.symbol == pufa.instrument.symbol; }));
    }

    void concurrentRefreshesMakeOneCallAndOneRetry()
    {
        CatalogStoreFixture fixture;
        const auto store = remoteStore(fixture);
        auto first = capture(store->refresh());
        // Asked for while the first call is still out, so it joins that call instead of starting
        // its own.
        auto second = capture(store->refresh());
        QCOMPARE(fixture.remote.calls, 1);
        QVERIFY(store->loading());

        fixture.remote.fail(QStringLiteral("共享目录服务暂不可用"));
        // A failed refresh still returns true to both callers: the failure is told through the
        // errors and the retry.
        QVERIFY(awaited(first).value);
        QVERIFY(awaited(second).value);
        QCOMPARE(store->errors(), QStringList{"共享品种目录：共享目录服务暂不可用"});
        // Two callers but one failure, so a single sleep is pending and not one for each.
        QCOMPARE(fixture.sleeps.pending(), QList<double>{5});
        QCOMPARE(store->retryAt(), std::optional(fixture.now.addSecs(5)));
        // The snapshot counts as one unit of work: 0 of 1 after a failure, 1 of 1 after an
        // accepted answer.
        QCOMPARE(store->completed(), 0);
        QCOMPARE(store->total(), 1);
        QVERIFY(!store->loading());
    }

    void retriesBackOffToTheCapAndStartOverAfterSuccess()
    {
        CatalogStoreFixture fixture;
        const auto store = remoteStore(fixture);
        auto first = capture(store->refresh());
        // This failure comes before the loop and schedules the first delay that the loop reads.
        fixture.remote.fail(QStringLiteral("断开"));
        awaited(first);

        QList<double> delays;
        for (int n = 0; n < 8; ++n) {
            // Each round reads the delay set by the failure before it, fires it and fails the call
            // that follows. A retry that did not start a call would be caught by the check on the
            // waiting remote.
            delays.append(fixture.sleeps.pending().value(0));
            fixture.sleeps.fire(delays.last());
            QVERIFY(fixture.remote.waiting());
            fixture.remote.fail(QStringLiteral("断开"));
        }
        // The delay doubles from 5 seconds: after 160 it would be 320, which the cap turns into
        // 300, and there it stays.
        QCOMPARE(delays, (QList<double>{5, 10, 20, 40, 80, 160, 300, 300}));

        fixture.sleeps.fire(300);
        fixture.remote.answer(snapshot(newer, goodGroups()));
        QVERIFY(store->errors().isEmpty());
        QVERIFY(fixture.sleeps.pending().isEmpty());
        QVERIFY(!store->retryAt());

        auto again = capture(store->refresh());
        fixture.remote.fail(QStringLiteral("断开"));
        awaited(again);
        // The success in between has reset the count, so this failure waits 5 seconds and not
        // another 300.
        QCOMPARE(fixture.sleeps.pending(), QList<double>{5});
    }

    void aUserRefreshReplacesThePendingRetry()
    {
        CatalogStoreFixture fixture;
        const auto store = remoteStore(fixture);
        auto first = capture(store->refresh());
        fixture.remote.fail(QStringLiteral("断开"));
        awaited(first);
        QVERIFY(store->retryAt());

        // Starting by hand drops the pending sleep at once, before any answer. Otherwise the old
        // retry could fire in the middle of this call or after it.
        auto user = capture(store->refresh());
        QVERIFY(!store->retryAt());
        QVERIFY(fixture.sleeps.pending().isEmpty());
        // The earlier error stays listed while the new call runs, so the status speaks of retrying
        // one item.
        QCOMPARE(store->statusMessage(), QStringLiteral("目录更新失败 · 正在重试（1 项）"));
        fixture.remote.fail(QStringLiteral("断开"));
        awaited(user);
        // A refresh by hand does not reset the back-off: this is the second failure in a row,
        // hence 10 seconds.
        QCOMPARE(fixture.sleeps.pending(), QList<double>{10});
        QCOMPARE(fixture.remote.calls, 2);
    }

    void rejectedSnapshotsChangeNothing_data()
    {
        QTest::addColumn<QDateTime>("generated");
        QTest::addColumn<CatalogGroups>("groups");
        QTest::addColumn<QString>("error");

        const QString incomplete = QStringLiteral("共享品种目录：品种目录为空或不完整");
        // One second is enough to be too old. A snapshot with exactly the date held is not
        // refused, as the status test below relies on.
        QTest::newRow("a second older") << held.addSecs(-1) << goodGroups() << "共享品种目录：共享目录版本较旧，等待新目录";
        QTest::newRow("no groups") << newer << CatalogGroups() << "共享品种目录：共享目录为空";
        // The first group is fine. One bad group makes the store refuse the whole snapshot, so no
        // mixture of old and new groups can arise.
        QTest::newRow("an empty group") << newer << CatalogGroups{{"sh_a", {pufa}}, {"sz_a", {}}} << incomplete;
        QTest::newRow("a repeated symbol") << newer << CatalogGroups{{"sh_a", {pufa, pufa}}} << incomplete;
        QTest::newRow("an empty name") << newer << CatalogGroups{{"sh_a", {entry("sh600001", "")}}} << incomplete;
        // Stored symbols have their market prefix in lower case. The store refuses this one
        // instead of converting it.
        QTest::newRow("a symbol not in stored form")
            << newer << CatalogGroups{{"sh_a", {entry("SH600519", "贵州茅台")}}} << incomplete;
    }

    void rejectedSnapshotsChangeNothing()
    {
        QFETCH(QDateTime, generated);
        // The row without groups has to be sent as a plain snapshot, because the helper with the
        // section would add RB_qh and the catalog would no longer be empty.
        QFETCH(CatalogGroups, groups);
        QFETCH(QString, error);

        CatalogStoreFixture fixture;
        MainContractsStore contracts(*fixture.preferences, [&fixture] { return fixture.now; });
        const auto store = remoteStore(fixture, &contracts);
        const CatalogGroups before = store->groups();
        auto running = capture(store->refresh());
        // Each with a main-contract section that would pass on its own.
        fixture.remote.answer(groups.isEmpty() ? snapshot(generated, groups) : withSection(generated, {}, groups));
        awaited(running);

        QCOMPARE(store->errors(), QStringList{error});
        QCOMPARE(store->groups(), before);
        // The built-in catalog sets no update time, so this stays empty until a snapshot is taken.
        QVERIFY(!store->updated());
        QVERIFY(!fixture.writes.contains(QStringLiteral("catalog.v1")));
        QVERIFY(!fixture.signalCounts().contains(QStringLiteral("entriesChanged")));
        // The section is good in itself, but it must not be taken when its catalog is refused.
        // Otherwise main contracts could name rows the catalog does not have.
        QVERIFY(!contracts.updated());
        QVERIFY(contracts.entries().isEmpty());
        QVERIFY(!fixture.writes.contains(QStringLiteral("mainContracts.v3")));
    }

    void anAcceptedSnapshotReplacesTheCatalogAndIsSaved()
    {
        CatalogStoreFixture fixture;
        const auto store = remoteStore(fixture);
        auto running = capture(store->refresh());
        fixture.remote.answer(snapshot(newer, goodGroups()));
        awaited(running);

        QCOMPARE(store->groups(), goodGroups()); // the fallbacks go too
        // The time is the snapshot's own date, not the moment it arrived.
        QCOMPARE(store->updated(), std::optional(newer));
        QCOMPARE(store->completed(), 1);
        QVERIFY(store->errors().isEmpty());
        const QJsonObject cache = fixture.cache();
        // Marks the saved catalog as one from the shared service; a catalog loaded directly is
        // saved without this field.
        QCOMPARE(cache.value(QStringLiteral("source")).toString(), QStringLiteral("oss"));
        QCOMPARE(cache.value(QStringLiteral("updated")).toDouble(), ReferenceDate::seconds(newer));
        QCOMPARE(cache.value(QStringLiteral("groups")).toObject().keys(), (QStringList{"hk_stocks", "sh_a"}));
        QCOMPARE(cache.value(QStringLiteral("groups")).toObject().value(QStringLiteral("sh_a")).toArray(),
                 QJsonArray{pufa.toJson()});

        // The catalog held, again: taken, but neither rebuilt nor saved; the memo stays.
        store->results(QStringLiteral("pufa"), QStringLiteral("全部市场"), QStringLiteral("全部类型"), false, {});
        // Clears the record of the first save, so the checks below show that the second answer
        // saves nothing.
        fixture.reset();
        auto same = capture(store->refresh());
        fixture.remote.answer(snapshot(newer, goodGroups()));
        awaited(same);
        QVERIFY(!fixture.writes.contains(QStringLiteral("catalog.v1")));
        QVERIFY(!fixture.signalCounts().contains(QStringLiteral("entriesChanged")));
        // The count goes from 1 back to 0 when the pass starts and to 1 again when it ends, which
        // makes two signals even though no row changed.
        QCOMPARE(fixture.signalCounts().value(QStringLiteral("completedChanged")), 2);
        // The memo was filled with the two labels that stand for all markets and all types, and is
        // looked up here with empty filters. Both forms must lead to the same memo entry.
        QVERIFY(store->isMemoized(QStringLiteral("pufa"), QString(), QString(), false, {}));

        // A renamed row: announced, memo cleared, searched by its new name only.
        CatalogGroups renamed = goodGroups();
        renamed[QStringLiteral("sh_a")] = {entry(QStringLiteral("sh600000"), QStringLiteral("上海银行"))};
        auto changed = capture(store->refresh());
        // The date is the same as before and only a name differs, so the store has to compare the
        // rows and cannot rely on the date.
        fixture.remote.answer(snapshot(newer, renamed));
        awaited(changed);
        // Counted since the reset above, so the unchanged answer added nothing and this one
        // announced the rows once.
        QCOMPARE(fixture.signalCounts().value(QStringLiteral("entriesChanged")), 1);
        QVERIFY(!store->isMemoized(QStringLiteral("pufa"), QString(), QString(), false, {}));
        QVERIFY(store->results(QStringLiteral("pufa"), QString(), QString(), false, {}).isEmpty());
        // The initials of the new name find the row, so its search key was made again along with
        // the rename.
        QCOMPARE(store->results(QStringLiteral("shyh"), QString(), QString(), false, {}).size(), 1);
    }

    void theMainContractSectionDecidesTooAndIsTakenOnAcceptance()
    {
        CatalogStoreFixture fixture;
        MainContractsStore contracts(*fixture.preferences, [&fixture] { return fixture.now; });
        fixture.now = newer;
        const auto store = remoteStore(fixture, &contracts);
        const CatalogGroups before = store->groups();

        auto mismatched = capture(store->refresh());
        // The groups are good, but the section is stamped one second before the catalog. The two
        // must come from the same publication, so neither part is taken.
        fixture.remote.answer(withSection(newer, stamp(newer.addSecs(-1))));
        awaited(mismatched);
        QCOMPARE(store->errors(), QStringList{"共享品种目录：OSS 品种目录与主力目录版本不一致"});
        QCOMPARE(store->groups(), before);
        QVERIFY(!contracts.updated());
        QVERIFY(!fixture.writes.contains(QStringLiteral("mainContracts.v3")));

        // The refusal left a retry pending; this refresh takes its place.
        auto accepted = capture(store->refresh());
        fixture.remote.answer(withSection(newer));
        awaited(accepted);
        QVERIFY(store->errors().isEmpty());
        QCOMPARE(contracts.updated(), std::optional(newer));
        // Only the contract matched in the section is listed. The continuous row of the same group
        // stays in the catalog alone.
        QCOMPARE(contracts.entries(), QList<CatalogEntry>{rebar});
        QVERIFY(fixture.writes.contains(QStringLiteral("mainContracts.v3")));
    }

    void thePeriodicCheckStartsOneIntervalAfterTheFirstLoad()
    {
        CatalogStoreFixture fixture;
        const auto store = remoteStore(fixture);
        auto first = capture(store->loadIfNeeded());
        QCOMPARE(fixture.remote.calls, 1);
        // The interval runs from the start of the load: its sleep is already pending while the
        // first call still waits for an answer.
        QCOMPARE(fixture.sleeps.pending(), QList<double>{3600});
        fixture.remote.answer(snapshot(newer, goodGroups()));
        awaited(first);

        // Nothing is left to load, so this returns without a call and without a second periodic
        // sleep.
        QVERIFY(awaited(store->loadIfNeeded()).value);
        QCOMPARE(fixture.remote.calls, 1);
        fixture.sleeps.fire(3600);
        QCOMPARE(fixture.remote.calls, 2);
        fixture.remote.answer(snapshot(newer, goodGroups()));
        // Exactly one sleep is pending again, so the check keeps repeating without piling up
        // timers.
        QCOMPARE(fixture.sleeps.pending(), QList<double>{3600});
    }

    void statusMessages()
    {
        CatalogStoreFixture fixture;
        const auto store = remoteStore(fixture);
        // Set in local time because the status shows local time. A UTC value would make the
        // expected text depend on the machine's time zone.
        fixture.now = QDateTime(QDate(2026, 3, 2), QTime(14, 3, 0), Qt::LocalTime);
        QStringList atEnd;
        // Reads the status inside the signal that ends loading, to catch what a listener would
        // show at that very moment.
        connect(store.get(), &CatalogStore::loadingChanged, this, [&] {
            if (!store->loading())
                atEnd.append(store->statusMessage().value_or(QStringLiteral("none")));
        });

        auto clean = capture(store->refresh());
        QVERIFY(!store->statusMessage()); // loading, but nothing failed
        // Dated the same as the built-in catalog, which is still acceptable, so this pass ends
        // without an error.
        fixture.remote.answer(snapshot(held, goodGroups()));
        awaited(clean);

        auto failing = capture(store->refresh());
        fixture.remote.fail(QStringLiteral("断开"));
        awaited(failing);
        // When loading ends after a failure, the retry has no time yet and the text only says it
        // is waiting.
        QCOMPARE(atEnd, (QStringList{"none", "目录更新失败（1 项） · 等待重试"}));
        // Once the retry is scheduled the time appears: 14:03:00 plus the first delay of 5
        // seconds.
        QCOMPARE(store->statusMessage(), QStringLiteral("目录更新失败（1 项） · 自动重试 14:03:05"));
    }

    void productsOfTheSharedCatalog()
    {
        CatalogStoreFixture fixture;
        const auto store = remoteStore(fixture);
        // The built-in catalog already has this product, so the answer comes without a remote
        // call.
        QVERIFY(awaited(store->refreshProduct(pufa.instrument)).value);
        QCOMPARE(fixture.remote.calls, 0);

        // Product RB is not held, so the whole shared catalog is asked for; it has no directory
        // for one product.
        auto missing = capture(store->refreshProduct(rebar.instrument));
        fixture.remote.answer(snapshot(newer, goodGroups()));
        const auto failed = awaited(missing);
        QVERIFY(failed.errorAs<MarketError>());
        QCOMPARE(failed.errorAs<MarketError>()->message(), QStringLiteral("共享目录暂无该品种，等待目录更新"));
        // The catalog itself arrived in good order and merely lacks the product. The caller gets
        // the error, but the store lists none and keeps no failure for the product.
        QVERIFY(store->errors().isEmpty());
        QVERIFY(!store->productFailure(rebar.instrument));

        auto listed = capture(store->refresh());
        fixture.remote.answer(snapshot(newer, {{QStringLiteral("RB_qh"), {rebarMain}}}));
        awaited(listed);
        // The snapshot has only the continuous row of RB, yet the request for a month contract
        // succeeds: one row of the product is enough. No answer is given here, so it must end
        // without a call.
        QVERIFY(awaited(store->refreshProduct(rebar.instrument)).value);
    }

    // The client's own refresh asks nothing within an hour of its last update; the store's
    // default loader asks every time.
    void theDefaultRemoteLoaderForcesTheSharedClient()
    {
        CatalogStoreFixture fixture;
        const PublishedCatalog &published = publishedCatalog();
        ManualFetch fetch;
        const auto client = published.client(fixture, fetch);
        const auto store = std::make_unique<CatalogStore>(*fixture.preferences, *client, fixture.options());

        auto first = capture(store->refresh());
        // The client asks for the manifest first and for the catalog file only after reading it,
        // so the answers have to follow that order.
        fetch.answer(published.manifest);
        fetch.answer(published.file);
        QVERIFY(awaited(first).value);
        QVERIFY(store->errors().isEmpty());
        QCOMPARE(store->updated(), std::optional(newer));

        // One minute later is well inside the hour in which the client would not ask by itself, so
        // a third request proves that it was forced.
        fixture.now = fixture.now.addSecs(60);
        auto second = capture(store->refresh());
        QCOMPARE(fetch.requested.size(), 3);
        QCOMPARE(fetch.requested.last(), QStringLiteral("manifest.json"));
        // The manifest has not changed, so the refresh ends here without fetching the file a
        // second time.
        fetch.answer(published.manifest);
        QVERIFY(awaited(second).value);
        QVERIFY(store->errors().isEmpty());
    }

    void destroyingTheStoreMidRefresh_data()
    {
        QTest::addColumn<QString>("moment");
        QTest::newRow("the remote loader waits") << "remote";
        QTest::newRow("the rows are checked on a worker") << "checks";
        QTest::newRow("the shared client is mid-update") << "client";
    }

    // Whoever waited leaves with `Cancelled`; nothing touches the store after its end (the
    // sanitizers would tell); work of others carries on.
    void destroyingTheStoreMidRefresh()
    {
        QFETCH(QString, moment);
        CatalogStoreFixture fixture;
        const PublishedCatalog &published = publishedCatalog();
        ManualFetch fetch;
        const auto client = published.client(fixture, fetch);
        std::unique_ptr<CatalogStore> store;
        // Only this case needs the store's default loader, which goes through the shared client.
        // The other two wait on the manual remote.
        if (moment == u"client") {
            store = std::make_unique<CatalogStore>(*fixture.preferences, *client, fixture.options());
        } else {
            store = remoteStore(fixture);
        }

        auto waiting = capture(store->refresh());
        // The last argument keeps the event loop from running after the answer, so the store is
        // destroyed while its rows are still being checked. The "remote" case gives no answer at
        // all.
        if (moment == u"checks")
            fixture.remote.answer(snapshot(newer, goodGroups()), false);
        store.reset();
        QVERIFY(awaited(waiting).cancelled());

        if (moment == u"client") {
            // The client outlives the store and its update is not cancelled with it: it still
            // takes both files and saves its own copy.
            fetch.answer(published.manifest);
            fetch.answer(published.file);
            QVERIFY(fixture.preferences->data(QStringLiteral("sharedCatalog.v1")));
        }
        // Gives late results from the worker or the remote a chance to arrive before the checks.
        // None of them may write the catalog or start a retry.
        spin();
        QVERIFY(!fixture.writes.contains(QStringLiteral("catalog.v1")));
        QVERIFY(fixture.sleeps.pending().isEmpty());
    }

    // A search right after new rows land, and again once their keys are laid out anew, sees
    // the new rows only.
    void searchesFollowTheRowsAsTheirKeysAreLaidOut()
    {
        CatalogStoreFixture fixture;
        const auto store = remoteStore(fixture);
        // Lets the keys of the built-in rows be laid out first, so the search below starts from a
        // settled state.
        spin();
        const auto found = [&store](const QString &query) {
            QStringList symbols;
            for (const CatalogEntry &row : store->results(query, "全部市场", "全部类型", false, {}))
                symbols.append(row.instrument.symbol);
            return symbols;
        };
        QCOMPARE(found(QStringLiteral("pfyh")), QStringList{pufa.instrument.symbol});
        const CatalogEntry minsheng = entry(QStringLiteral("sh600016"), QStringLiteral("民生银行"));
        // Inside the change signal, before the keys are laid out again.
        QStringList seenAtOnce;
        // Searches from within the signal, when a stale index would be most visible. The results
        // of the old and the new name are joined, so a leftover old row would show up as an extra
        // symbol.
        QObject::connect(store.get(), &CatalogStore::entriesChanged, store.get(),
                         [&] { seenAtOnce = found(QStringLiteral("pfyh")) + found(QStringLiteral("msyh")); });
        auto pass = capture(store->refresh());
        fixture.remote.answer(snapshot(newer, {{QStringLiteral("sh_a"), {minsheng}}}));
        awaited(pass);
        QCOMPARE(seenAtOnce, QStringList{minsheng.instrument.symbol});
        QVERIFY(found(QStringLiteral("pfyh")).isEmpty());
        QCOMPARE(found(QStringLiteral("msyh")), QStringList{minsheng.instrument.symbol});
        // Part of a code matches as well: "sh60001" fits sh600016 but not the old sh600000.
        QCOMPARE(found(QStringLiteral("sh60001")), QStringList{minsheng.instrument.symbol});
    }
};

QTEST_GUILESS_MAIN(CatalogRefreshTest)
#include "tst_catalogrefresh.moc"
