/*
 * Draws the two limit prices of a day beside a chart. The entry function checks range and
 * rectangle, saves the painter and draws the upper mark, then the lower one, through one helper
 * that turns the price into a height. The lower box is painted last and covers the upper one where
 * they overlap.
 */
#include "sources/futures/PriceLimitMarks.h"

#include "market/theme/Palette.h"
#include "market/theme/PriceFormat.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

constexpr double tickReach = 4;
constexpr double labelInset = 12;
constexpr double boxOffset = 5;
constexpr double boxWidth = 60;
constexpr double boxHeight = 26;
constexpr double textOffset = 8;
constexpr double lineOffset = 6;

QFont sizedFont(QFontDatabase::SystemFont kind, int pixels)
{
    QFont font = QFontDatabase::systemFont(kind);
    // Chart coordinates are device-independent pixels, so sizes are pixels, not points.
    font.setPixelSize(pixels);
    return font;
}

// Draws the text with the middle of its leading edge at `anchor`.
void drawLeading(QPainter &painter, const QString &text, QPointF anchor)
{
    // drawText takes a baseline, so the anchor moves down by half the difference: ascent 8 and
    // descent 2 put the baseline 3 pixels below it.
    const QFontMetricsF metrics(painter.font());
    painter.drawText(QPointF(anchor.x(), anchor.y() + (metrics.ascent() - metrics.descent()) / 2), text);
}

void drawMark(QPainter &painter, double limit, const QString &label, const QColor &colour, double lower,
              double upper, const QRectF &rect, int priceDecimals)
{
    if (!(limit >= lower && limit <= upper))
        return;
    // Screen y grows downwards: with prices from 100 to 200 on a rectangle 200 high whose bottom
    // is at 300, a limit of 150 lands at 200.
    const double y = rect.bottom() - rect.height() * (limit - lower) / (upper - lower);

    QColor tickColour = colour;
    tickColour.setAlphaF(0.85f);
    painter.setPen(QPen(tickColour, 1));
    painter.drawLine(QPointF(rect.right() - tickReach, y), QPointF(rect.right() + tickReach, y));

    // Only the label is held inside the rectangle; the tick stays at the true price. With top 0
    // and bottom 200, a mark at 3 gets its label at 12.
    const double labelY = std::min(std::max(y, rect.top() + labelInset), rect.bottom() - labelInset);
    painter.fillRect(QRectF(rect.right() + boxOffset, labelY - boxHeight / 2, boxWidth, boxHeight), Palette::bg());

    painter.setPen(colour);
    painter.setFont(sizedFont(QFontDatabase::GeneralFont, 8));
    drawLeading(painter, label, QPointF(rect.right() + textOffset, labelY - lineOffset));
    painter.setFont(sizedFont(QFontDatabase::FixedFont, 10));
    drawLeading(painter, price(limit, priceDecimals), QPointF(rect.right() + textOffset, labelY + lineOffset));
}

} // namespace

namespace PriceLimitMarks {

void draw(QPainter &painter, const std::optional<PriceLimits> &limits, double lower, double upper, const QRectF &rect,
          int priceDecimals)
{
    // drawMark divides by this range, so a zero, NaN or infinite one has to stop here.
    if (!limits || !(upper > lower) || !std::isfinite(upper - lower) || !(rect.width() > 0) || !(rect.height() > 0))
        return;
    painter.save();
    drawMark(painter, limits->upper, QStringLiteral("涨停"), Palette::red(), lower, upper, rect, priceDecimals);
    drawMark(painter, limits->lower, QStringLiteral("跌停"), Palette::green(), lower, upper, rect, priceDecimals);
    painter.restore();
}

} // namespace PriceLimitMarks
