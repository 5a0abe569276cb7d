#pragma once

#include "market/series/Candle.h"
#include "views/charts/CandleRangeResult.h"

#include <QColor>
#include <QLineF>
#include <QList>
#include <QPen>
#include <QRectF>
#include <optional>

class QPainter;

// The measured span as a tinted band with dashed edges over the price pane.
namespace CandleRangeOverlay {

struct Band
{
    QRectF area;
    QColor fill;
    QList<QLineF> edges;
    QPen pen;
};

// From the left edge of the first candle's slot to the right edge of the last one's, 12 below
// the top to `height`, edged for a device of `ratio`; none without a result or when its candles
// are not in `candles`.
std::optional<Band> band(const std::optional<CandleRangeResult> &result, const QList<Candle> &candles,
                         const QList<double> &positions, double step, double height, double ratio);

void paint(QPainter &painter, const std::optional<CandleRangeResult> &result, const QList<Candle> &candles,
           const QList<double> &positions, double step, double height);

} // namespace CandleRangeOverlay
