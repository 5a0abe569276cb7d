/*
 * Tests the client that fetches a signed catalog, keeps it in the settings store and falls back on
 * a built-in snapshot. publish() signs a catalog with the test key and routes its manifest and
 * file on a local fake service; client() then builds a client over that service, the shared
 * m_store and the clock m_now. The tests compare the snapshot or failure text, the requests the
 * service saw and what was saved. A second client over the same store plays the part of a
 * restarted program. Service, store and clock are renewed before each test, while the key and the
 * signed publications are kept.
 */
#include "Awaited.h"
#include "CatalogFixture.h"
#include "ErrorText.h"
#include "FakeQuoteService.h"
#include "platform/DeploymentConfig.h"
#include "platform/SettingsStore.h"
#include "sources/catalog/SharedCatalogClient.h"

#include <QHash>
#include <QJsonDocument>
#include <QTest>
#include <QThreadPool>

namespace {

const QString unavailable = QStringLiteral("共享目录服务暂不可用");
const QString older = QStringLiteral("共享目录版本较旧，等待新目录");

// A built-in snapshot dated `generatedAt`, with one stock node and three futures products.
BundledCatalog builtIn(const QString &generatedAt = QStringLiteral("2000-01-01T00:00:00.000Z"))
{
    BundledCatalog catalog;
    catalog.generatedAt = generatedAt;
    catalog.groups["sh_a"] = {{{"sh600519", "贵州茅台"}, "沪市 A 股", "股票"}};
    catalog.groups["RB_qh"] = {{{"nf_RB2605", "螺纹钢2605"}, "上期所", "期货合约"}};
    catalog.groups["AU_qh"] = {{{"nf_AU0", "黄金连续"}, "上期所", "主力连续"}};
    catalog.groups["IF_qh"] = {{{"nf_IF0", "沪深300主力合约"}, "中金所", "主力连续"}};
    return catalog;
}

// Keeps the order of the requests, so a test can check that the manifest is asked for before the
// file.
QStringList paths(const FakeQuoteService &service)
{
    QStringList list;
    for (const auto &request : service.requests())
        list << request.path;
    return list;
}

} // namespace

class TestSharedCatalogClient : public QObject
{
    Q_OBJECT

    TestSigningKey m_key;
    // By date and first name: each catalog is serialised and signed once per program.
    QHash<QPair<QString, QString>, CatalogFixture::Publication> m_publications;
    std::unique_ptr<FakeQuoteService> m_service;
    std::unique_ptr<SettingsStore> m_store;
    // The client reads this through a callback, so changing it moves the time of a client that
    // already exists.
    QDateTime m_now;
    // File name in the manifest published last. It is overwritten by the next publish().
    QString m_fileName;

    // Ends with a slash because the client's file names are appended to it. The service must
    // exist, so it is of use after init().
    QString base() const { return m_service->baseUrl() + "/updates/catalog/"; }

    // A catalog dated `generatedAt`, its first stock renamed `firstName`.
    CatalogFixture::Publication publication(const QString &generatedAt, const QString &firstName)
    {
        const auto found = m_publications.constFind({generatedAt, firstName});
        if (found != m_publications.cend())
            return *found;
        QJsonObject root = CatalogFixture::document(generatedAt);
        QJsonObject groups = root["groups"].toObject();
        QJsonArray sh = groups["sh_a"].toArray();
        // Replaces the first stock instead of adding one, so node and entry counts stay as they
        // were and the content alone differs.
        sh.replace(0, CatalogFixture::entry("sh600000", firstName, "沪市 A 股", "股票"));
        groups["sh_a"] = sh;
        root["groups"] = groups;
        return *m_publications.insert({generatedAt, firstName}, CatalogFixture::publish(root, m_key));
    }

    // Publishes a catalog dated `generatedAt` (its first stock renamed `firstName`).
    CatalogFixture::Publication publish(const QString &generatedAt, const QString &firstName = QStringLiteral("沪股0"),
                                        int delayMs = 0)
    {
        const CatalogFixture::Publication published = publication(generatedAt, firstName);
        m_fileName = published.manifest["file"].toString();
        // Publishing again replaces the manifest on this path, which is how a test offers a newer
        // or older catalog. The delay is put on the manifest and not on the file.
        m_service->route("/updates/catalog/manifest.json",
                         {200, QJsonDocument(published.manifest).toJson(), {}, delayMs});
        m_service->route("/updates/catalog/" + m_fileName, {200, published.file, {}, 0});
        return published;
    }

    std::unique_ptr<SharedCatalogClient> client(std::optional<BundledCatalog> bundled = builtIn(),
                                                std::optional<QString> key = std::nullopt)
    {
        // The empty Fetch leaves the client to its own way of fetching, so its requests reach the
        // fake service.
        return std::make_unique<SharedCatalogClient>(*m_store, base(), key.value_or(m_key.publicKeyBase64()),
                                                     std::move(bundled), SharedCatalogClient::Fetch{},
                                                     [this] { return m_now; });
    }

private slots:
    void init()
    {
        m_service = std::make_unique<FakeQuoteService>();
        m_store = SettingsStore::inMemory();
        // Sixteen hours after the usual publication date of 2026-01-05T08:00, so those catalogs do
        // not lie in the future.
        m_now = QDateTime::fromString("2026-01-06T00:00:00.000Z", Qt::ISODateWithMs);
    }

    void cleanup()
    {
        // Worker threads end with the test, taking their OpenSSL thread state with them.
        QThreadPool::globalInstance()->waitForDone();
        m_service.reset();
        m_store.reset();
    }

    void firstRefreshDownloadsAndKeepsTheFile()
    {
        const QByteArray file = publish("2026-01-05T08:00:00.000Z").file;
        auto catalogs = client();
        const auto result = awaited(catalogs->refresh(true, {}));
        QVERIFY(!result.error);
        QCOMPARE(result.value->groups.size(), 50);
        // The file's name is known from the manifest alone, hence two requests in this order.
        QCOMPARE(paths(*m_service), (QStringList{"/updates/catalog/manifest.json", "/updates/catalog/" + m_fileName}));
        for (const auto &request : m_service->requests())
            QCOMPARE(request.header("Cache-Control"), QByteArray("no-cache"));

        const QJsonObject saved = QJsonDocument::fromJson(*m_store->data("sharedCatalog.v1")).object();
        QCOMPARE(saved.keys(), (QStringList{"data", "manifest"}));
        QCOMPARE(saved["manifest"].toObject().size(), 8);
        // The exact bytes are stored, not a re-serialised snapshot, because the signature has to
        // hold again when the copy is read after a restart.
        QCOMPARE(QByteArray::fromBase64(saved["data"].toString().toLatin1()), file);

        // An unchanged manifest costs one request and no download.
        m_service->clearRequests();
        QVERIFY(awaited(catalogs->refresh(true, {})).value);
        QCOMPARE(paths(*m_service), QStringList{"/updates/catalog/manifest.json"});
    }

    void concurrentRefreshesShareOneUpdate()
    {
        // The 200 ms delay keeps the update running while the other callers join and the first one
        // leaves.
        publish("2026-01-05T08:00:00.000Z", "沪股0", 200);
        auto catalogs = client();
        CancelSource leaving;
        auto first = capture(catalogs->refresh(true, leaving.token()));
        auto second = capture(catalogs->refresh(true, {}));
        // An unforced call joins the running update just like a forced one.
        auto third = capture(catalogs->refresh(false, {}));
        leaving.cancel();
        QVERIFY(awaited(first).cancelled());
        // Every joined caller gets the whole snapshot.
        QCOMPARE(awaited(second).value->groups.size(), 50);
        QCOMPARE(awaited(third).value->groups.size(), 50);
        // One manifest request for three callers shows that they shared the update.
        QCOMPARE(paths(*m_service).count("/updates/catalog/manifest.json"), 1);
        // The caller that left did not stop the update.
        QVERIFY(m_store->data("sharedCatalog.v1"));
    }

    void concurrentRefreshesShareOneError()
    {
        // Delayed by 100 ms so that the second call arrives before the failure does. One request
        // then has to serve both errors.
        m_service->route("/updates/catalog/manifest.json", {404, "", {}, 100});
        auto catalogs = client();
        auto first = capture(catalogs->refresh(true, {}));
        auto second = capture(catalogs->refresh(false, {}));
        QCOMPARE(failureText(awaited(first).error), unavailable);
        QCOMPARE(failureText(awaited(second).error), unavailable);
        QCOMPARE(m_service->requests().size(), 1);
    }

    void refusedAnswers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("withLength");
        QTest::newRow("redirect") << 302 << QByteArray() << true;
        QTest::newRow("not found") << 404 << QByteArray() << true;
        // One byte over the cap of 20,000,000. With the length sent, the header already gives the
        // size away; without it, the client has to notice while reading.
        QTest::newRow("over the cap with its length") << 200 << QByteArray(20'000'001, ' ') << true;
        QTest::newRow("over the cap without length") << 200 << QByteArray(20'000'001, ' ') << false;
    }

    void refusedAnswers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, withLength);
        publish("2026-01-05T08:00:00.000Z");
        // A redirect to an answer that would pass is refused, not followed.
        m_service->route("/updates/catalog/elsewhere.json", {200, "{}", {}, 0});
        // Overrides the valid manifest published above, so the refusal comes from this answer and
        // not from an absent catalog. The Location header goes out with every status but matters
        // for the 302.
        m_service->route("/updates/catalog/manifest.json",
                         {status, body, {{"Location", (base() + "elsewhere.json").toLatin1()}}, 0});
        m_service->setContentLengthSent(withLength);
        auto catalogs = client();
        const auto result = awaited(catalogs->refresh(true, {}));
        QCOMPARE(failureText(result.error), unavailable);
        QVERIFY(!paths(*m_service).contains("/updates/catalog/elsewhere.json"));
        // A refused answer must leave no trace in the store.
        QVERIFY(!m_store->contains("sharedCatalog.v1"));
    }

    void aManifestWithoutAKeyNamesItInChinese()
    {
        QJsonObject manifest = publish("2026-01-05T08:00:00.000Z").manifest;
        manifest.remove("signature");
        m_service->route("/updates/catalog/manifest.json", {200, QJsonDocument(manifest).toJson(), {}, 0});
        // The temporary client lives to the end of this full expression, hence until awaited() has
        // its result.
        const auto result = awaited(client()->refresh(true, {}));
        // Checked first because the next line dereferences the pointer, which is null for another
        // kind of error.
        QVERIFY(result.errorAs<JsonDecodeError>());
        QCOMPARE(QString::fromUtf8(result.errorAs<JsonDecodeError>()->what()), QStringLiteral("数据格式错误（signature）"));
    }

    void aPlainHttpAddressOfAnotherMachineCountsAsNone()
    {
        QList<QUrl> asked;
        // Records the address instead of fetching, which proves that the refusal comes before any
        // request. The list is held by reference and so is declared ahead of the client.
        const SharedCatalogClient::Fetch fetch = [&asked](QUrl url, CancelToken) -> QCoro::Task<QByteArray> {
            asked.append(url);
            co_return QByteArray();
        };
        // Built directly, because client() fixes both the address and the fetch function.
        SharedCatalogClient catalogs(*m_store, "http://catalog.example/updates/catalog/", m_key.publicKeyBase64(),
                                     builtIn(), fetch, [this] { return m_now; });
        QCOMPARE(failureText(awaited(catalogs.refresh(true, {})).error), unavailable);
        QVERIFY(asked.isEmpty());
    }

    void deploymentSettings()
    {
        DeploymentConfig config;
        // The key is set without a host: an absent address gives the ordinary unavailable error
        // and no request.
        config.set("sharedCatalogPublicKey", m_key.publicKeyBase64());
        DeploymentConfig::setShared(config);
        auto unset = SharedCatalogClient::deployed(*m_store);
        QCOMPARE(failureText(awaited(unset->refresh(true, {})).error), unavailable);
        QVERIFY(m_service->requests().isEmpty());
        // The built-in snapshot is still served.
        QCOMPARE(awaited(unset->available({})).value->generatedAt, QStringLiteral("2000-01-01T00:00:00.000Z"));

        publish("2026-01-05T08:00:00.000Z");
        // The trailing slash must not be doubled: the path requested below is still
        // /updates/catalog/manifest.json.
        config.set("sharedCatalogHost", m_service->baseUrl() + "/");
        DeploymentConfig::setShared(config);
        // A new client is made after the change, since the settings are meant to be picked up by
        // deployed().
        QVERIFY(awaited(SharedCatalogClient::deployed(*m_store)->refresh(true, {})).value);
        QCOMPARE(paths(*m_service).value(0), QStringLiteral("/updates/catalog/manifest.json"));
        // The shared configuration belongs to the whole process, so it is emptied again for the
        // tests that follow.
        DeploymentConfig::setShared(DeploymentConfig());
    }

    void olderCatalogsAreRefused()
    {
        publish("2026-01-05T08:00:00.000Z");
        auto catalogs = client();
        QVERIFY(awaited(catalogs->refresh(true, {})).value);

        // One millisecond before the catalog already held, which is enough to be refused. The held
        // snapshot stays in use.
        publish("2026-01-05T07:59:59.999Z");
        QCOMPARE(failureText(awaited(catalogs->refresh(true, {})).error), older);
        QCOMPARE(awaited(catalogs->available({})).value->generatedAt, QStringLiteral("2026-01-05T08:00:00.000Z"));

        // An equal date with other content is accepted, so the rule is "not older" and not
        // "strictly newer".
        publish("2026-01-05T08:00:00.000Z", "改名");
        const auto same = awaited(catalogs->refresh(true, {}));
        QVERIFY(same.value);
        QCOMPARE(same.value->groups["sh_a"].constFirst().instrument.name, QStringLiteral("改名"));
    }

    void catalogOlderThanTheBuiltInIsRefused()
    {
        publish("2026-01-05T08:00:00.000Z");
        // With nothing saved yet, the built-in date is the lower limit: 08:00 is refused against
        // 09:00, although signature and file are valid.
        auto catalogs = client(builtIn("2026-01-05T09:00:00.000Z"));
        QCOMPARE(failureText(awaited(catalogs->refresh(true, {})).error), older);
        QVERIFY(!m_store->contains("sharedCatalog.v1"));
    }

    void unforcedRefreshWaitsAnHour()
    {
        publish("2026-01-05T08:00:00.000Z");
        auto catalogs = client();
        // The first call goes to the service even unforced, as there is no earlier update to wait
        // on.
        QVERIFY(awaited(catalogs->refresh(false, {})).value);
        m_service->clearRequests();

        // At 3599 seconds the held snapshot is returned without a request. One second more
        // completes the hour and the manifest is asked for again.
        m_now = m_now.addSecs(3599);
        QVERIFY(awaited(catalogs->refresh(false, {})).value);
        QVERIFY(m_service->requests().isEmpty());

        m_now = m_now.addSecs(1);
        QVERIFY(awaited(catalogs->refresh(false, {})).value);
        QCOMPARE(paths(*m_service), QStringList{"/updates/catalog/manifest.json"});
    }

    void restartVerifiesTheSavedCopy()
    {
        publish("2026-01-05T08:00:00.000Z");
        QVERIFY(awaited(client()->refresh(true, {})).value);
        m_service->clearRequests();

        const QString sharedDate = "2026-01-05T08:00:00.000Z";
        QCOMPARE(awaited(client()->available({})).value->generatedAt, sharedDate);
        // Under another key the saved signature does not verify, so the built-in snapshot is
        // served in place of an error.
        QCOMPARE(awaited(client(builtIn(), TestSigningKey().publicKeyBase64())->available({})).value->generatedAt,
                 builtIn().generatedAt);
        // A verified saved copy still loses to a built-in snapshot with a later date, as after a
        // program update.
        QCOMPARE(awaited(client(builtIn("2026-01-05T09:00:00.000Z"))->available({})).value->generatedAt,
                 QStringLiteral("2026-01-05T09:00:00.000Z"));
        // The same date as the built-in snapshot: the shared copy is taken.
        QCOMPARE(awaited(client(builtIn(sharedDate))->available({})).value->groups.size(), 50);
        QVERIFY(m_service->requests().isEmpty());

        // Valid JSON without the data key. A damaged copy is passed over and available() still
        // answers.
        m_store->set("sharedCatalog.v1", QByteArray("{\"manifest\": {}}"));
        QCOMPARE(awaited(client()->available({})).value->generatedAt, builtIn().generatedAt);
    }

    void restoredCopyAnswersAnUnchangedManifest()
    {
        publish("2026-01-05T08:00:00.000Z");
        QVERIFY(awaited(client()->refresh(true, {})).value);
        m_service->clearRequests();
        QVERIFY(awaited(client()->refresh(true, {})).value);
        // The new client compares the manifest with the one in the store, so the file is not
        // downloaded a second time.
        QCOMPARE(m_service->requests().size(), 1);
    }

    void jobsAndRows()
    {
        auto catalogs = client();
        const auto jobs = awaited(catalogs->jobs({}));
        QVERIFY(jobs.value);
        QStringList listed;
        for (const CatalogJob &job : *jobs.value) {
            QVERIFY(job.future);
            listed << job.node + " " + job.market + " " + job.productName.value_or("-");
        }
        // Jobs come from the _qh nodes in node order, leaving sh_a out. The product name is the
        // start of the entry's name: 黄金连续 gives 黄金, 螺纹钢2605 gives 螺纹钢, and 沪深300主力合约 stops before
        // the digits at 沪深.
        QCOMPARE(listed, (QStringList{"AU_qh 上期所 黄金", "IF_qh 中金所 沪深", "RB_qh 上期所 螺纹钢"}));

        // Rows are looked up by node; the job's market plays no part, which the odd value shows.
        const auto rows = awaited(catalogs->rows(CatalogJob{"sh_a", "ignored", false, std::nullopt}, {}));
        QCOMPARE(failureText(rows.error), QStringLiteral("no error"));
        QCOMPARE(rows.value->size(), 1);
        // A node the snapshot lacks is an error, not an empty list, so a caller can tell the two
        // apart.
        QCOMPARE(failureText(awaited(catalogs->rows(CatalogJob{"hk_stocks", "港股"}, {})).error),
                 QStringLiteral("共享目录暂无该品种"));
        QVERIFY(m_service->requests().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSharedCatalogClient)
#include "tst_sharedcatalogclient.moc"
