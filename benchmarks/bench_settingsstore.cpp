#include "platform/SettingsStore.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

// A durable write of one small key, in a file that also holds `range(0)` MB under another
// key (the shared catalog's saved copy is about 27 MB): the time must not grow with it.
static void smallWriteBesideALargeValue(benchmark::State &state)
{
    QTemporaryDir dir;
    auto store = SettingsStore::open(dir.filePath("settings.sqlite"));
    if (state.range(0) > 0)
        store->set("sharedCatalog.v1", QByteArray(int(state.range(0)) * 1024 * 1024, 'c'));
    qint64 n = 0;
    for (auto _ : state) {
        if (!store->set("monitorColumns", qint64(++n % 4 + 1)))
            state.SkipWithError("write failed");
    }
}
BENCHMARK(smallWriteBesideALargeValue)->Arg(0)->Arg(27)->Unit(benchmark::kMicrosecond);

// Reading the large value back, as the start-up restore does.
static void readALargeValue(benchmark::State &state)
{
    QTemporaryDir dir;
    auto store = SettingsStore::open(dir.filePath("settings.sqlite"));
    store->set("sharedCatalog.v1", QByteArray(27 * 1024 * 1024, 'c'));
    for (auto _ : state)
        benchmark::DoNotOptimize(store->data("sharedCatalog.v1")->size());
}
BENCHMARK(readALargeValue)->Unit(benchmark::kMillisecond);
