#pragma once

#include "market/series/Candle.h"

#include <QList>

namespace WeeklyCandles {

// Folds day candles (any order) into week candles labelled with their Monday, oldest
// first. A night-session candle ("… 夜盘") counts toward the next trading day; a change
// of contract starts a new week candle; candles without a valid leading date are dropped.
QList<Candle> aggregate(const QList<Candle> &candles);

} // namespace WeeklyCandles
