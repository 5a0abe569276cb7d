#include "ManyFavorites.h"
#include "OfflineMarket.h"
#include "QtBenchmarkMain.h"
#include "QuoteBuilders.h"
#include "platform/SettingsStore.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Every request answered at once, each pass with a new price; the quote loop's sleeps end from
// the event loop, moving the steady clock on by what they asked. The other loops sleep until
// the store goes.
struct QuotePasses
{
    SteadyTime now;
    int passes = 0;
    bool quoteLoopSleeps = false;

    MarketServices services()
    {
        MarketServices s = offlineServices();
        s.steadyClock = [this] { return now; };
        s.sleep = [this](std::chrono::milliseconds duration, CancelToken token) {
            if (!std::exchange(quoteLoopSleeps, false))
                return untilCancelled(std::move(token));
            now += duration;
            return endingSoon(std::move(token));
        };
        return s;
    }

    MarketStore::QuoteLoader loader()
    {
        return [this](QStringList symbols, CancelToken) {
            ++passes;
            quoteLoopSleeps = true;
            MarketStore::QuoteTable table;
            for (const QString &symbol : symbols)
                table.insert(symbol, quoteAt(symbol, QStringLiteral("2025-03-14 10:00:00"), 10 + passes % 7 * 0.01));
            return answered(std::move(table));
        };
    }

    static QCoro::Task<MarketStore::QuoteTable> answered(MarketStore::QuoteTable table) { co_return table; }

    static QCoro::Task<void> endingSoon(CancelToken token)
    {
        const auto slot = Continuation<void>::make();
        const auto registration = token.onCancel([slot] { slot->cancel(); });
        QMetaObject::invokeMethod(QCoreApplication::instance(), [slot] { slot->resume(); }, Qt::QueuedConnection);
        co_await *slot;
    }
};

} // namespace

// One pass of the quote loop on the main thread: the favourites and the benchmarks asked for,
// the answer published, and the sleep until the next pass.
static void quotePass(benchmark::State &state)
{
    const auto preferences = SettingsStore::inMemory();
    QuotePasses fake;
    MarketStore store(*preferences, fake.loader(), fake.services());
    watchMany(store, int(state.range(0)));
    store.startPolling();
    for (auto _ : state) {
        const int before = fake.passes;
        while (fake.passes == before)
            QCoreApplication::processEvents();
    }
}
BENCHMARK(quotePass)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    return runBenchmarksIn<QCoreApplication>(argc, argv);
}
