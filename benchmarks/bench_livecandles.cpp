/*
 * Times merging a live quote into five-minute candles, for a short and a long history. One
 * benchmark uses the stateless LiveCandles::merge and has to find the new bar's slot on each pass;
 * the other keeps a LiveCandleState between passes and also supplies minute candles. In both, the
 * result must be one bar longer than the history.
 */
#include "QuoteBuilders.h"
#include "SessionBars.h"
#include "sources/candles/LiveCandleState.h"
#include "sources/candles/LiveCandles.h"

#include <benchmark/benchmark.h>

namespace {

Quote liveQuote(const QString &symbol, const QString &stamp)
{
    return quoteAt(symbol, stamp, 3520, 3500, 3530, 3490, 5000);
}

} // namespace

// A quote past the newest bar: the new bar's end is looked up among the newest 1500 bars' times.
static void newSlotOnLongHistory(benchmark::State &state)
{
    const QList<Candle> candles = fiveMinuteSessionBars(int(state.range(0)));
    const Instrument instrument{"sh600000", "浦发银行"};
    // 10:36:10 belongs to the five-minute slot ending 10:40, so the size check holds only while
    // the history stops before that slot.
    const Quote quote = liveQuote(instrument.symbol, "2024-05-07 10:36:10");
    for (auto _ : state) {
        const QList<Candle> merged = LiveCandles::merge(candles, quote, instrument, Period::five);
        if (merged.size() != candles.size() + 1)
            state.SkipWithError("no new bar");
        benchmark::DoNotOptimize(merged.constData());
    }
}
BENCHMARK(newSlotOnLongHistory)->Arg(20)->Arg(2000)->Unit(benchmark::kMicrosecond);

// One chart refresh of a futures five-minute chart whose newest bar is rebuilt from minute candles.
static void chartRefreshWithMinutes(benchmark::State &state)
{
    const QList<Candle> candles = fiveMinuteSessionBars(int(state.range(0)));
    const Instrument instrument{"nf_RB2410", "螺纹钢"};
    QList<Candle> minutes;
    // Covers 10:31 to 10:37; only the last two minutes lie past 10:35.
    for (int m = 31; m <= 37; ++m)
        minutes.append({QStringLiteral("2024-05-07 10:%1:00").arg(m), 3500, 3502, 3499, 3501, 10, std::nullopt});
    LiveCandleState live;
    // Run once untimed so that the loop measures refreshes of a live bar that already exists, not
    // its first creation.
    live.merge(candles, liveQuote(instrument.symbol, "2024-05-07 10:36:10"), instrument, Period::five, minutes);
    const Quote quote = liveQuote(instrument.symbol, "2024-05-07 10:37:00");
    for (auto _ : state) {
        const QList<Candle> merged = live.merge(candles, quote, instrument, Period::five, minutes);
        if (merged.size() != candles.size() + 1)
            state.SkipWithError("live bar lost");
        benchmark::DoNotOptimize(merged.constData());
    }
}
BENCHMARK(chartRefreshWithMinutes)->Arg(20)->Arg(2000)->Unit(benchmark::kMicrosecond);
