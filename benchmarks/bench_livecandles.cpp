#include "QuoteBuilders.h"
#include "platform/FixedDate.h"
#include "sources/candles/LiveCandleState.h"
#include "sources/candles/LiveCandles.h"

#include <benchmark/benchmark.h>

namespace {

// Five-minute bars of a day session (9:05–11:30, 13:35–15:00), `days` days back from 2024-05-07.
QList<Candle> fiveMinuteHistory(int days)
{
    QList<Candle> candles;
    const QDate last(2024, 5, 7);
    for (int d = days - 1; d >= 0; --d) {
        const QString day = FixedDate::formatDay(last.addDays(-d)) + u' ';
        for (int minutes = 9 * 60 + 5; minutes <= 15 * 60; minutes += 5) {
            if (minutes > 11 * 60 + 30 && minutes < 13 * 60 + 35)
                continue;
            const double price = 3500 + (minutes % 37);
            candles.append({day + QString::asprintf("%02d:%02d:00", minutes / 60, minutes % 60), price, price + 2,
                            price - 2, price + 1, 100, std::nullopt});
        }
    }
    candles.removeIf([](const Candle &c) { return c.time > QStringLiteral("2024-05-07 10:35:00"); });
    return candles;
}

Quote liveQuote(const QString &symbol, const QString &stamp)
{
    return quoteAt(symbol, stamp, 3520, 3500, 3530, 3490, 5000);
}

} // namespace

// A quote past the newest bar: the new bar's end is looked up among the newest 1500 bars' times.
static void newSlotOnLongHistory(benchmark::State &state)
{
    const QList<Candle> candles = fiveMinuteHistory(int(state.range(0)));
    const Instrument instrument{"sh600000", "浦发银行"};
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
    const QList<Candle> candles = fiveMinuteHistory(int(state.range(0)));
    const Instrument instrument{"nf_RB2410", "螺纹钢"};
    QList<Candle> minutes;
    for (int m = 31; m <= 37; ++m)
        minutes.append({QStringLiteral("2024-05-07 10:%1:00").arg(m), 3500, 3502, 3499, 3501, 10, std::nullopt});
    LiveCandleState live;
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
