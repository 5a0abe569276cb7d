/*
 * Paints an intraday plot in three passes over one shared layout: the canvas, the latest price and
 * the crosshair. Other helpers work out the texts and coordinates of marks, lines, bars and axis,
 * while the functions here choose pens, fonts and paint order. The gutter right of the plot holds
 * prices on its left and percentages at its right edge. The latest price and the crosshair clear a
 * strip of it before writing, so they must come after the canvas to cover its labels.
 */
#include "views/charts/IntradayPlotPainter.h"

#include "market/theme/Palette.h"
#include "sources/futures/PriceLimitMarks.h"
#include "views/charts/AnchoredText.h"
#include "views/charts/ChartStroke.h"
#include "views/charts/IntradayAxis.h"
#include "views/charts/IntradayColours.h"
#include "views/charts/IntradayLinePieces.h"
#include "views/charts/IntradayPriceMarks.h"
#include "views/charts/IntradayVolumeBars.h"
#include "views/theme/Opacity.h"
#include "views/theme/TerminalTypography.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace IntradayPlotPainter {

namespace {

constexpr double labelOffset = 8;
constexpr double lineWidth = 1.2;

// The function-local static is built on the first call; a font at namespace scope would be built
// before main(), ahead of the application object that Qt fonts need.
const QFont &labelFont()
{
    static const QFont font = TerminalTypography::monospaced(10);
    return font;
}

const QFont &emphasisFont()
{
    static const QFont font = TerminalTypography::monospaced(10, QFont::DemiBold);
    return font;
}

void horizontal(QPainter &painter, double y, double width, const QPen &pen)
{
    painter.setPen(pen);
    painter.drawLine(QPointF(0, y), QPointF(width, y));
}

// The percentage of a gutter mark, right-aligned at the plot's right edge.
void drawPercent(QPainter &painter, const IntradayPlotLayout &layout, const IntradayPriceMark &mark,
                 const QColor &colour)
{
    if (!mark.percent)
        return;
    painter.setFont(emphasisFont());
    painter.setPen(colour);
    drawAnchoredText(painter, *mark.percent, QPointF(layout.width(), mark.y), TextAnchor::trailing);
}

// Pen and font are set again for each mark, because horizontal() leaves the grid pen in the
// painter and drawPercent() leaves the emphasis font.
void paintGrid(QPainter &painter, const IntradayPlotLayout &layout, int priceDecimals)
{
    const QPen gridPen = chartStroke(painter, Palette::line(), 1, {3, 4});
    for (const IntradayPriceMark &mark : intradayGrid(layout, priceDecimals)) {
        horizontal(painter, mark.y, layout.plotWidth(), gridPen);
        painter.setFont(labelFont());
        painter.setPen(Palette::muted());
        drawAnchoredText(painter, mark.price, QPointF(layout.plotWidth() + labelOffset, mark.y), TextAnchor::leading);
        drawPercent(painter, layout, mark, mark.percentColour);
    }
    // A finite reference gets its line even when it is zero or negative, although percentages need
    // a positive one.
    if (const auto reference = layout.reference())
        horizontal(painter, layout.y(*reference), layout.plotWidth(),
                   chartStroke(painter, faded(Palette::muted(), 0.5), 1, {4, 4}));
}

// Each segment is stroked on its own: Qt's joining stroker takes some 20 ms for a day of
// 1440 minutes at a width above one pixel, segments take well under one.
void paintLines(QPainter &painter, const IntradayPlotLayout &layout)
{
    QList<QLineF> segments;
    for (const IntradayLine line : {IntradayLine::price, IntradayLine::average}) {
        segments.clear();
        // A piece of n points gives n - 1 segments, so a piece with a single point draws nothing.
        // Pieces are never joined to each other, which keeps the gaps between days open.
        for (const QPolygonF &piece : intradayLinePieces(layout, line))
            for (qsizetype i = 1; i < piece.size(); ++i)
                segments.append(QLineF(piece[i - 1], piece[i]));
        painter.setPen(chartStroke(painter,
                                   line == IntradayLine::price ? IntradayColours::price() : IntradayColours::average(),
                                   lineWidth));
        painter.drawLines(segments);
    }
}

// Bars are filled whole-pixel (crisp, and Qt's fast fill). Qt hands a translucent fill of
// more than about 95 rows to its thread pool, a round trip that costs more than the bar; so
// tall bars are filled in bands that meet on whole rows.
constexpr double bandRows = 64;

void paintVolume(QPainter &painter, const IntradayPlotLayout &layout)
{
    const double ratio = deviceRatio(painter);
    // The band limit counts device rows while the painter works in logical units: at a ratio of 2,
    // 64 rows are 32 units.
    const double band = bandRows / ratio;
    // The nested save brings antialiasing back for the limit marks and the axis, which are painted
    // after the bars.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const IntradayVolumeBar &bar : intradayVolumeBars(layout)) {
        const QRectF &rect = bar.rect;
        for (double bottom = rect.bottom(); bottom > rect.top();) {
            // Works upwards from the bar's bottom. At ratio 1 a bar from 100 to 250 is filled as
            // 186–250, 122–186 and 100–122. Rounding up puts the seam on a whole device row
            // without exceeding 64 rows, so translucent bands neither overlap nor leave a gap; the
            // max stops the last band at the bar's top.
            const double top = std::max(rect.top(), std::ceil((bottom - band) * ratio) / ratio);
            painter.fillRect(QRectF(rect.left(), top, rect.width(), bottom - top), bar.colour);
            bottom = top;
        }
    }
    painter.restore();
}

void paintLimits(QPainter &painter, const IntradayPlotLayout &layout, int priceDecimals,
                 const std::optional<PriceLimits> &priceLimits)
{
    const IntradayPriceScale &scale = layout.scale();
    // todayArea() has the same top and height that y() maps prices onto, so the price range and
    // the rectangle passed here belong together.
    PriceLimitMarks::draw(painter, priceLimits, scale.lower, scale.upper(), layout.todayArea(), priceDecimals);
}

void paintAxis(QPainter &painter, const IntradayPlotLayout &layout)
{
    const IntradayAxis axis = IntradayAxis::of(layout);
    painter.setPen(chartStroke(painter, Palette::line(), 1));
    // Separators run past the price area through the volume bars, down to the line the bars stand
    // on.
    for (const double x : axis.separators)
        painter.drawLine(QPointF(x, 0), QPointF(x, layout.height() - IntradayPlotLayout::volumeBase));
    painter.setFont(labelFont());
    painter.setPen(Palette::muted());
    for (const IntradayAxisLabel &label : axis.labels)
        drawAnchoredText(painter, label.text, label.at, label.anchor);
}

} // namespace

void paintCanvas(QPainter &painter, const IntradayPlotLayout &layout, int priceDecimals,
                 const std::optional<PriceLimits> &priceLimits)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Later layers cover earlier ones, so the grid has to come first, with the lines and bars over
    // it.
    paintGrid(painter, layout, priceDecimals);
    paintLines(painter, layout);
    paintVolume(painter, layout);
    paintLimits(painter, layout, priceDecimals, priceLimits);
    paintAxis(painter, layout);
    painter.restore();
}

void paintLatestPrice(QPainter &painter, const IntradayPlotLayout &layout, int priceDecimals)
{
    const std::optional<IntradayLatestPrice> latest = intradayLatestPrice(layout, priceDecimals);
    if (!latest)
        return;
    const IntradayPriceMark &mark = latest->mark;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    horizontal(painter, mark.y, layout.plotWidth(), chartStroke(painter, faded(latest->colour, 0.5), 1, {3, 4}));
    // Clears the 16 units around the mark after the line and before the text, so a grid label at
    // nearly the same height does not show through. The strip starts 5 units right of the plot and
    // the text 8, leaving 3 units of margin.
    painter.fillRect(QRectF(layout.plotWidth() + 5, mark.y - 8, layout.width() - layout.plotWidth() - 5, 16),
                     Palette::bg());
    painter.setFont(emphasisFont());
    painter.setPen(latest->colour);
    drawAnchoredText(painter, mark.price, QPointF(layout.plotWidth() + labelOffset, mark.y), TextAnchor::leading);
    drawPercent(painter, layout, mark, latest->colour);
    painter.restore();
}

void paintPriceCrosshair(QPainter &painter, const IntradayPlotLayout &layout, QPointF pointer, int priceDecimals)
{
    // The price is read back from the pointer's height, so mark.y equals pointer.y() up to
    // rounding and the percentage sits level with the price.
    const IntradayPriceMark mark = intradayPriceMark(layout, layout.priceAt(pointer.y()), priceDecimals);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    horizontal(painter, pointer.y(), layout.plotWidth(), chartStroke(painter, white(0.65), 1, {4, 3}));
    painter.fillRect(QRectF(layout.plotWidth() + 3, pointer.y() - 9, layout.width() - layout.plotWidth() - 3, 18),
                     Palette::panel());
    painter.setFont(labelFont());
    painter.setPen(Qt::white);
    drawAnchoredText(painter, mark.price, QPointF(layout.plotWidth() + labelOffset, pointer.y()),
                     TextAnchor::leading);
    drawPercent(painter, layout, mark, mark.percentColour);
    painter.restore();
}

} // namespace IntradayPlotPainter
