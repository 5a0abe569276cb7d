#pragma once

#include "market/series/Candle.h"
#include "sources/indicators/IndicatorLine.h"
#include "views/charts/ChartTimeIndex.h"
#include "views/charts/TextRun.h"

#include <QList>
#include <optional>

// The readout of the selected candle above the candle plot.
namespace CandleDetails {

// Nothing, or the price line and, with indicator lines, their values. `selected` counts
// within `visible`, the indices of `candles` the window shows.
QList<TextLine> lines(std::optional<int> selected, const QList<Candle> &candles, IndexRange visible,
                      bool volumeVisible, const QList<IndicatorLine> &movingAverages, bool dragging,
                      int priceDecimals);

} // namespace CandleDetails
