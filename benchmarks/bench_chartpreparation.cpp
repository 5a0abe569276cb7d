#include "market/series/Candle.h"
#include "views/charts/ChartPreparation.h"
#include "views/charts/ChartTimeIndex.h"

#include <benchmark/benchmark.h>

namespace {

QList<Candle> history(int n)
{
    QList<Candle> candles;
    for (int i = 0; i < n; ++i)
        candles.append(Candle{QStringLiteral("t%1").arg(i, 6, 10, QChar(u'0')), 10, 11, 9, 10.0 + i % 7, 100, {}});
    return candles;
}

const QList<MASetting> slots4 = MASetting::defaults();

} // namespace

// A redraw with unchanged inputs (a pointer move): one list comparison, `range(0)` candles.
static void memoHit(benchmark::State &state)
{
    const QList<Candle> candles = history(int(state.range(0)));
    ChartPreparation memo;
    memo.lines(candles, slots4, std::nullopt);
    const QList<Candle> same = history(int(state.range(0))); // equal, not shared
    for (auto _ : state)
        benchmark::DoNotOptimize(memo.lines(same, slots4, std::nullopt).size());
}
BENCHMARK(memoHit)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A live tick on the last candle: the lines are recomputed, the look-ups kept.
static void liveTick(benchmark::State &state)
{
    QList<Candle> candles = history(int(state.range(0)));
    ChartPreparation memo;
    memo.lines(candles, slots4, std::nullopt);
    for (auto _ : state) {
        candles.last().close += 0.01;
        benchmark::DoNotOptimize(memo.lines(candles, slots4, std::nullopt).size());
    }
}
BENCHMARK(liveTick)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Mapping a window of times to indices, as every chart does on every redraw.
static void windowIndices(benchmark::State &state)
{
    ChartPreparation memo;
    memo.lines(history(int(state.range(0))), slots4, std::nullopt);
    const QStringList &times = memo.times();
    const QString start = times[times.size() / 2];
    const QString end = times[times.size() / 2 + 240];
    for (auto _ : state)
        benchmark::DoNotOptimize(ChartTimeIndex::indices(times, start, end));
}
BENCHMARK(windowIndices)->Arg(1000)->Arg(10000)->Unit(benchmark::kNanosecond);
