#include "CatalogFixture.h"
#include "LargeCatalogCache.h"
#include "QtBenchmarkMain.h"
#include "platform/ReferenceDate.h"
#include "platform/SettingsStore.h"
#include "sources/catalog/SharedCatalogClient.h"
#include "stores/catalog/CatalogStore.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThreadPool>
#include <benchmark/benchmark.h>
#include <ctime>

namespace {

// CPU time of the calling thread: what a pass costs the main thread, without the waits for
// the worker threads and the fake service.
double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Lets the search keys computed in the background land, outside the measured time.
void settle()
{
    QThreadPool::globalInstance()->waitForDone();
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
}

// What the main thread spends on the store the main window creates: the cache read, the
// merge with the built-in snapshot and the rebuild of the merged rows.
void construction(benchmark::State &state, bool shared)
{
    auto preferences = SettingsStore::inMemory();
    preferences->set(QStringLiteral("catalog.v1"), largeCatalogCache(shared));
    SharedCatalogClient client(*preferences, QString(), QString(), std::nullopt);
    for (auto _ : state) {
        auto store = std::make_unique<CatalogStore>(*preferences, client);
        benchmark::DoNotOptimize(store->entries().size());
        state.PauseTiming();
        settle();
        store.reset();
        settle();
        state.ResumeTiming();
    }
}

void BM_ConstructFromSharedCache(benchmark::State &state)
{
    construction(state, true);
}
BENCHMARK(BM_ConstructFromSharedCache)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ConstructMergingTheBuiltInSnapshot(benchmark::State &state)
{
    construction(state, false);
}
BENCHMARK(BM_ConstructMergingTheBuiltInSnapshot)->Unit(benchmark::kMillisecond)->Iterations(5);

// Until every search key is there, computed on a worker.
void BM_ConstructUntilKeysAreComputed(benchmark::State &state)
{
    auto preferences = SettingsStore::inMemory();
    preferences->set(QStringLiteral("catalog.v1"), largeCatalogCache(true));
    SharedCatalogClient client(*preferences, QString(), QString(), std::nullopt);
    for (auto _ : state) {
        auto store = std::make_unique<CatalogStore>(*preferences, client);
        settle();
        benchmark::DoNotOptimize(store->entries().size());
        state.PauseTiming();
        store.reset();
        settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ConstructUntilKeysAreComputed)->Unit(benchmark::kMillisecond)->Iterations(3);

// The first search after the catalog lands, its keys still being made on a worker.
void BM_FirstQueryWhileKeysArePending(benchmark::State &state)
{
    auto preferences = SettingsStore::inMemory();
    preferences->set(QStringLiteral("catalog.v1"), largeCatalogCache(true));
    SharedCatalogClient client(*preferences, QString(), QString(), std::nullopt);
    qsizetype found = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<CatalogStore>(*preferences, client);
        state.ResumeTiming();
        found = store->results(QStringLiteral("zg yh"), QStringLiteral("全部市场"), QStringLiteral("全部类型"), false, {})
                    .size();
        state.PauseTiming();
        settle();
        store.reset();
        settle();
        state.ResumeTiming();
    }
    state.counters["hits"] = double(found);
}
BENCHMARK(BM_FirstQueryWhileKeysArePending)->Unit(benchmark::kMillisecond)->Iterations(5);

const TestSigningKey &signingKey()
{
    static const TestSigningKey key;
    return key;
}

// The shared catalog of about 33,000 rows as the object store serves it: the minimum
// catalog with 10,000 Chinese-named rows in each A-share node. `renamed` changes one name.
struct PublishedCatalog
{
    // One publisher for every catalog.
    const TestSigningKey &key = signingKey();
    QByteArray file;
    QByteArray manifest;

    explicit PublishedCatalog(const QString &firstName)
    {
        QJsonObject root = CatalogFixture::document(CatalogFixture::stamp(QDateTime::currentDateTimeUtc().addDays(-1)));
        QJsonObject groups = root["groups"].toObject();
        quint32 seed = 12345;
        QJsonArray shanghai, shenzhen;
        for (int i = 0; i < 10'000; ++i) {
            shanghai.append(CatalogFixture::entry(QStringLiteral("sh%1").arg(600000 + i),
                                                  i == 0 ? firstName : chineseName(seed), "沪市 A 股", "股票"));
            shenzhen.append(CatalogFixture::entry(QStringLiteral("sz%1").arg(i + 1, 6, 10, QChar(u'0')),
                                                  chineseName(seed), "深市 A 股", "股票"));
        }
        groups["sh_a"] = shanghai;
        groups["sz_a"] = shenzhen;
        root["groups"] = groups;
        const CatalogFixture::Publication published = CatalogFixture::publish(root, key);
        file = published.file;
        manifest = CatalogFixture::bytes(published.manifest);
    }
};

// A store and its shared client after the catalog was downloaded, accepted and saved, and
// the application started again: the store reads its cache, the client its saved copy.
struct RefreshedStore
{
    std::unique_ptr<SettingsStore> preferences = SettingsStore::inMemory();
    const PublishedCatalog *published = nullptr;
    std::unique_ptr<SharedCatalogClient> client;
    std::unique_ptr<CatalogStore> store;

    explicit RefreshedStore(const PublishedCatalog &catalog) : published(&catalog)
    {
        start();
        QCoro::waitFor(store->refresh());
        settle();
        start();
    }

    void start()
    {
        store.reset();
        client = std::make_unique<SharedCatalogClient>(
            *preferences, QStringLiteral("http://127.0.0.1:9/updates/catalog/"), published->key.publicKeyBase64(),
            std::nullopt, [this](QUrl url, CancelToken) { return serve(url); });
        store = std::make_unique<CatalogStore>(*preferences, *client);
        settle();
    }

    QCoro::Task<QByteArray> serve(QUrl url)
    {
        co_return url.fileName() == QStringLiteral("manifest.json") ? published->manifest : published->file;
    }

    // One forced check, as the hourly timer runs it; the main thread's CPU seconds.
    double pass()
    {
        const double start = threadSeconds();
        QCoro::waitFor(store->refresh());
        const double spent = threadSeconds() - start;
        if (!store->errors().isEmpty())
            qFatal("the refresh failed: %s", qPrintable(store->errors().join(u' ')));
        return spent;
    }
};

// The hourly check when the manifest is unchanged: the client serves the catalog it holds.
void BM_UnchangedManifestPass(benchmark::State &state)
{
    static const PublishedCatalog catalog(QStringLiteral("浦发银行"));
    RefreshedStore refreshed(catalog);
    for (auto _ : state)
        state.SetIterationTime(refreshed.pass());
    state.counters["rows"] = double(refreshed.store->entries().size());
}
BENCHMARK(BM_UnchangedManifestPass)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// For comparison: a new catalog every pass, one row renamed. The main thread's share holds
// the client's own work (reading the manifest, saving its copy of the file) and the swap.
void BM_NewCatalogPass(benchmark::State &state)
{
    auto published = std::make_unique<PublishedCatalog>(QStringLiteral("浦发银行"));
    RefreshedStore refreshed(*published);
    bool flip = false;
    for (auto _ : state) {
        state.PauseTiming();
        // Each one newer than the last: an older catalog is refused.
        flip = !flip;
        auto next = std::make_unique<PublishedCatalog>(flip ? QStringLiteral("上海银行") : QStringLiteral("浦发银行"));
        refreshed.published = next.get();
        published = std::move(next);
        state.ResumeTiming();
        state.SetIterationTime(refreshed.pass());
        state.PauseTiming();
        settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_NewCatalogPass)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarksIn<QCoreApplication>(argc, argv);
}
