#include "MainContractsDirectory.h"
#include "QtBenchmarkMain.h"
#include "platform/SettingsStore.h"
#include "stores/contracts/MainContractsStore.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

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
