#include "QuoteBuilders.h"
#include "platform/FixedDate.h"
#include "sources/chartdata/ContractHistoryData.h"

#include <benchmark/benchmark.h>

namespace {

enum class Shape { stitchedFuture, adjustedStock, stitchedAndAdjusted };

// Five thousand weekday candles ending 2024-12-31 as a chart holds them: a future's newest 250
// from the contract itself and the older ones from one earlier contract per 250 days, or a
// stock's own with its adjustment factors through the years, or (the dearest case) both.
ContractHistoryData history(Shape shape, const Instrument &instrument, int count)
{
    QList<QDate> days;
    for (QDate day(2024, 12, 31); days.size() < count; day = day.addDays(-1))
        if (day.dayOfWeek() <= 5)
            days.prepend(day);
    const bool stitched = shape != Shape::adjustedStock;
    ContractHistoryData data;
    for (int i = 0; i < count; ++i) {
        const int fromEnd = count - 1 - i;
        const double price = 3500 + (i % 97);
        const bool own = !stitched || fromEnd < 250;
        std::optional<QString> source;
        if (stitched)
            source = own ? instrument.symbol : QStringLiteral("nf_RB%1").arg(2501 - 100 * (fromEnd / 250));
        Candle candle{FixedDate::formatDay(days[i]), price, price + 20, price - 20, price + 5, 1000, source};
        (own ? data.current : data.older).append(candle);
    }
    if (shape != Shape::stitchedFuture) {
        StockAdjustment adjustment;
        for (int year = 2004; year <= 2024; ++year)
            adjustment.factors.append({QStringLiteral("%1-06-15").arg(year), 1 + (2024 - year) * 0.05, 0.1});
        data.adjustment = adjustment;
    }
    return data;
}

// One refresh of the selected chart on a quote: the live merge into the day candles, the older
// contracts in front, the adjustment, and for weeks the fold.
void displayed(benchmark::State &state, Shape shape, Period period)
{
    const Instrument instrument =
        shape == Shape::adjustedStock ? Instrument{"sh600519", "贵州茅台"} : Instrument{"nf_RB2501", "螺纹钢2501"};
    const ContractHistoryData data = history(shape, instrument, 5000);
    const std::optional<Quote> quote = quoteAt(instrument.symbol, "2025-01-02 10:15:00", 3620, 3600, 3630, 3590, 5000);
    LiveCandleState live;
    for (auto _ : state) {
        const QList<Candle> candles = data.displayed(quote, instrument, period, live);
        if (period == Period::day && candles.size() != 5001)
            state.SkipWithError("the live day is missing");
        benchmark::DoNotOptimize(candles.constData());
    }
}

} // namespace

BENCHMARK_CAPTURE(displayed, stitchedFutureDay, Shape::stitchedFuture, Period::day)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(displayed, stitchedFutureWeek, Shape::stitchedFuture, Period::week)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(displayed, adjustedStockDay, Shape::adjustedStock, Period::day)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(displayed, adjustedStockWeek, Shape::adjustedStock, Period::week)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(displayed, stitchedAndAdjustedDay, Shape::stitchedAndAdjusted, Period::day)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(displayed, stitchedAndAdjustedWeek, Shape::stitchedAndAdjusted, Period::week)
    ->Unit(benchmark::kMicrosecond);
