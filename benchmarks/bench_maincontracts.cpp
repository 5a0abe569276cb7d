#include "CatalogFixture.h"
#include "QtBenchmarkMain.h"
#include "platform/SettingsStore.h"
#include "stores/contracts/MainContractsStore.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int productCount = 150;

// 150 products of two letters over the six exchanges, each in its own node, with a
// saved order of all of them, backwards from the sector order.
std::unique_ptr<SettingsStore> directory()
{
    QJsonObject nodes;
    QStringList order;
    for (int i = 0; i < productCount; ++i) {
        const QString product = CatalogFixture::product(i);
        const QString market = CatalogFixture::exchanges()[i % CatalogFixture::exchanges().size()];
        const QJsonObject entry = CatalogFixture::entry("nf_" + product + "2610", product, market, "期货合约");
        nodes.insert(product + "_qh", QJsonArray{QJsonObject{
                                          {"entry", entry}, {"tradingDay", "2026-02-27"}, {"openInterest", 100}, {"volume", 5}}});
        order.prepend(market + ':' + product);
    }
    auto preferences = SettingsStore::inMemory();
    preferences->set(QStringLiteral("mainContracts.v3"),
                     QJsonDocument(QJsonObject{{"groups", nodes}, {"errors", QJsonArray()}}).toJson());
    preferences->set(QStringLiteral("mainContracts.productOrder.v1"), order);
    return preferences;
}

// What the main-contracts sidebar reads at every rebuild of its list.
void BM_OrderedEntries(benchmark::State &state)
{
    const auto preferences = directory();
    const MainContractsStore store(*preferences);
    for (auto _ : state)
        benchmark::DoNotOptimize(store.orderedEntries());
}
BENCHMARK(BM_OrderedEntries)->Unit(benchmark::kMicrosecond);

// One drag in the sidebar: every move changes the order and saves it (in memory here).
void BM_Move(benchmark::State &state)
{
    const auto preferences = directory();
    MainContractsStore store(*preferences);
    const QList<CatalogEntry> visible = store.orderedEntries();
    const CatalogEntry &first = visible.first();
    const CatalogEntry &last = visible.last();
    bool back = false;
    for (auto _ : state) {
        // Alternately the first product after the last and back before it.
        store.move(first, last, visible, !back);
        back = !back;
    }
    benchmark::DoNotOptimize(store.productOrder());
}
BENCHMARK(BM_Move)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarksIn<QCoreApplication>(argc, argv);
}
