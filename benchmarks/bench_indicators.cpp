/*
 * Times one TechnicalIndicators::lines call per iteration over 5000 synthetic candles built before
 * the loop, so candle generation stays out of the result.
 */
#include "sources/indicators/TechnicalIndicators.h"

#include <benchmark/benchmark.h>
#include <cmath>

// The main chart's full indicator set over a long daily history.
static void linesOnFiveThousandCandles(benchmark::State &state)
{
    QList<Candle> candles;
    for (int i = 0; i < 5000; ++i) {
        const double close = 3000 + 120 * std::sin(i * 0.05) + (i % 11) * 0.7;
        candles.append({QString::number(i), close - 1, close + 3, close - 4, close, 1e5, std::nullopt});
    }
    // The fourth average is switched off and must add no line: three averages, two EMAs and three
    // Bollinger lines make the eight checked below.
    const QList<MASetting> ma{{0, 5, true}, {1, 20, true}, {2, 60, true}, {3, 120, false}};
    IndicatorSettings settings{.bollinger = true};
    settings.ema[0].enabled = true;
    settings.ema[1].enabled = true;
    for (auto _ : state) {
        const QList<IndicatorLine> lines = TechnicalIndicators::lines(candles, ma, settings);
        benchmark::DoNotOptimize(lines.constData());
        if (lines.size() != 8)
            state.SkipWithError("expected three MA, two EMA and three BOLL lines");
    }
}
BENCHMARK(linesOnFiveThousandCandles)->Unit(benchmark::kMicrosecond);
