#pragma once

#include "market/quotes/PriceLimits.h"

#include <QRectF>
#include <optional>

class QPainter;

// The day's limit prices marked at the right edge of a chart: a tick across the edge
// and a label box ("涨停" in red, "跌停" in green, with the price) in the strip right
// of the plot rectangle, which the caller leaves free for them.
namespace PriceLimitMarks {

// `lower` ... `upper` is the chart's visible price range; a limit outside it is not
// marked. Draws nothing without limits, with an empty range or an empty rectangle.
// The painter's state is left as it was.
void draw(QPainter &painter, const std::optional<PriceLimits> &limits, double lower, double upper, const QRectF &rect,
          int priceDecimals);

} // namespace PriceLimitMarks
