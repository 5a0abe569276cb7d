#pragma once

#include "market/series/Candle.h"

#include <QList>
#include <optional>

namespace CandleChange {

// Percent change of the bar at `index` against the bar before it; none at the first
// bar, across two delivery contracts or without a usable previous close.
std::optional<double> percent(const QList<Candle> &candles, qsizetype index);

} // namespace CandleChange
