/*
 * Shades a measured candle range and draws its two edges. band() finds both end candles by id,
 * turns their indices into x coordinates and picks the colours, and paint() draws that result or
 * nothing.
 */
#include "views/charts/CandleRangeOverlay.h"

#include "market/theme/Palette.h"
#include "views/charts/ChartStroke.h"
#include "views/theme/Opacity.h"

#include <QPainter>
#include <algorithm>

namespace CandleRangeOverlay {

namespace {

// Same value as CandlePlotGeometry::top, so the band starts level with the price pane.
constexpr double top = 12;

qsizetype offsetOf(const QList<Candle> &candles, const QString &id)
{
    const auto found = std::find_if(candles.cbegin(), candles.cend(), [&](const Candle &c) { return c.id() == id; });
    return found == candles.cend() ? -1 : found - candles.cbegin();
}

} // namespace

std::optional<Band> band(const std::optional<CandleRangeResult> &result, const QList<Candle> &candles,
                         const QList<double> &positions, double step, double height, double ratio)
{
    if (!result)
        return std::nullopt;
    // Each index found in candles is used directly in positions, so both lists must start at the
    // same candle.
    const qsizetype i0 = offsetOf(candles, result->first.id());
    const qsizetype i1 = offsetOf(candles, result->last.id());
    if (i0 < 0 || i1 < 0 || i0 >= positions.size() || i1 >= positions.size())
        return std::nullopt;
    const double x0 = positions[i0] * step;
    // Adding 1 includes the last slot: positions 2 to 5 with step 8 span x = 16 to 48.
    const double x1 = (positions[i1] + 1) * step;
    const std::optional<double> percent = result->percent();
    // A range without a percentage has no direction to colour, so it takes the accent colour.
    const QColor colour = percent ? Palette::move(*percent) : Palette::accent();
    return Band{QRectF(QPointF(x0, top), QPointF(x1, height)), faded(colour, 0.1),
                {QLineF(x0, top, x0, height), QLineF(x1, top, x1, height)},
                chartStroke(faded(colour, 0.7), 1, {3, 3}, ratio)};
}

void paint(QPainter &painter, const std::optional<CandleRangeResult> &result, const QList<Candle> &candles,
           const QList<double> &positions, double step, double height)
{
    const double ratio = deviceRatio(painter);
    const auto shape = band(result, candles, positions, step, height, ratio);
    if (!shape)
        return;
    painter.fillRect(shape->area, shape->fill);
    painter.setPen(shape->pen);
    painter.drawLines(shape->edges);
}

} // namespace CandleRangeOverlay
