#include "QtBenchmarkMain.h"
#include "CatalogFixture.h"
#include "platform/SettingsStore.h"
#include "sources/catalog/SharedCatalogClient.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QJsonDocument>
#include <benchmark/benchmark.h>

namespace {

// A shared catalog near the 20,000,000-byte cap: the minimum catalog with long names,
// and its saved copy as the client writes it.
struct SavedCatalog
{
    TestSigningKey key;
    QByteArray file;
    QJsonObject manifest;
    QByteArray saved;

    SavedCatalog()
    {
        QJsonObject root = CatalogFixture::document(CatalogFixture::stamp(QDateTime::currentDateTimeUtc().addDays(-1)));
        QJsonObject groups = root["groups"].toObject();
        QJsonArray us = groups["us_stocks"].toArray();
        // Padding in the English names brings the file close to the cap.
        const QString padding(1'750, u'x');
        for (qsizetype i = 0; i < us.size(); ++i) {
            QJsonObject entry = us[i].toObject();
            entry["englishName"] = padding + QString::number(i);
            us.replace(i, entry);
        }
        groups["us_stocks"] = us;
        root["groups"] = groups;
        const CatalogFixture::Publication published = CatalogFixture::publish(root, key);
        file = published.file;
        manifest = published.manifest;
        saved = QJsonDocument(QJsonObject{{"manifest", manifest}, {"data", QString::fromLatin1(file.toBase64())}})
                    .toJson(QJsonDocument::Compact);
    }
};

const SavedCatalog &fixture()
{
    static const SavedCatalog catalog;
    return catalog;
}

// Restart with a saved copy: the client verifies it again (JSON, Base64, SHA-256,
// Ed25519, the snapshot reader) on a worker before serving it.
void BM_RestoreSavedCopy(benchmark::State &state)
{
    const SavedCatalog &catalog = fixture();
    auto store = SettingsStore::inMemory();
    store->set(QStringLiteral("sharedCatalog.v1"), catalog.saved);
    for (auto _ : state) {
        SharedCatalogClient client(*store, QString(), catalog.key.publicKeyBase64(), std::nullopt,
                                   [](QUrl, CancelToken) -> QCoro::Task<QByteArray> { co_return QByteArray(); });
        const BundledCatalog snapshot = QCoro::waitFor(client.available({}));
        benchmark::DoNotOptimize(snapshot.groups.size());
    }
    state.counters["file_MB"] = double(catalog.file.size()) / 1e6;
}
BENCHMARK(BM_RestoreSavedCopy)->Unit(benchmark::kMillisecond)->Iterations(5);

// The verification alone, as an update runs it on the downloaded file.
void BM_DecodeSnapshot(benchmark::State &state)
{
    const SavedCatalog &catalog = fixture();
    const auto manifest = SharedCatalogManifest::fromJson(catalog.manifest);
    const QString key = catalog.key.publicKeyBase64();
    for (auto _ : state)
        benchmark::DoNotOptimize(manifest.decodeSnapshot(catalog.file, key, QDateTime::currentDateTimeUtc()));
}
BENCHMARK(BM_DecodeSnapshot)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarksIn<QCoreApplication>(argc, argv);
}
