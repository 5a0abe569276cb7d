/*
 * Computes one bar's percent change from the previous close, giving none where the result would
 * mean nothing.
 */
#include "market/series/CandleChange.h"

#include <cmath>

namespace CandleChange {

std::optional<double> percent(const QList<Candle> &candles, qsizetype index)
{
    if (index <= 0 || index >= candles.size())
        return std::nullopt;
    const Candle &bar = candles[index];
    const Candle &before = candles[index - 1];
    // Two unset contracts compare equal, so histories without stitching pass.
    if (bar.sourceSymbol != before.sourceSymbol)
        return std::nullopt;
    if (!std::isfinite(before.close) || before.close <= 0 || !std::isfinite(bar.close))
        return std::nullopt;
    const double value = (bar.close / before.close - 1) * 100;
    // Two finite closes can still overflow when the previous one is tiny.
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace CandleChange
