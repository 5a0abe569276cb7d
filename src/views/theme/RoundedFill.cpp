/*
 * Draws with the pen off inside a saved painter state, so no outline widens the filled shape.
 */
#include "views/theme/RoundedFill.h"

#include <QPainter>

void fillRounded(QPainter &painter, const QRectF &rect, double radius, const QColor &colour)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawRoundedRect(rect, radius, radius);
    painter.restore();
}
