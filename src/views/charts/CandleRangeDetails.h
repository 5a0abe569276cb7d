#pragma once

#include "views/charts/CandleRangeResult.h"
#include "views/charts/TextRun.h"

#include <QList>
#include <optional>

// The measurement's text, standing in for the candle readout while there is a result.
namespace CandleRangeDetails {

// Nothing without a result. Otherwise the span with its count and change (two runs, laid
// out 8 apart) and a muted line with both closes.
QList<TextLine> lines(const std::optional<CandleRangeResult> &result, int priceDecimals);

} // namespace CandleRangeDetails
