/*
 * Builds a measured span from two candle indices and derives its change in percent. make() orders
 * the indices and notes whether the contract changes anywhere inside, and percent() refuses to
 * compare closes across such a change.
 */
#include "views/charts/CandleRangeResult.h"

#include <algorithm>
#include <cmath>

std::optional<double> CandleRangeResult::percent() const
{
    const auto usable = [](double close) { return std::isfinite(close) && close > 0; };
    if (crossesContracts || !usable(first.close) || !usable(last.close))
        return std::nullopt;
    // Closes of 80 and then 100 give (100 / 80 - 1) * 100 = 25.
    return (last.close / first.close - 1) * 100;
}

std::optional<CandleRangeResult> CandleRangeResult::make(const QList<Candle> &candles, qsizetype from, qsizetype to)
{
    const auto inside = [&](qsizetype i) { return i >= 0 && i < candles.size(); };
    if (!inside(from) || !inside(to))
        return std::nullopt;
    const qsizetype lo = std::min(from, to);
    const qsizetype hi = std::max(from, to);
    const auto &source = candles[lo].sourceSymbol;
    const bool crosses = std::any_of(candles.cbegin() + lo, candles.cbegin() + hi + 1,
                                     [&](const Candle &candle) { return candle.sourceSymbol != source; });
    return CandleRangeResult{candles[lo], candles[hi], hi - lo + 1, crosses};
}
