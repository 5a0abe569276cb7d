#include "views/theme/LimitUpPrice.h"

#include "views/theme/Opacity.h"

#include <QPainter>

const QColor &limitUpRed()
{
    static const QColor colour = QColor::fromRgbF(0.82f, 0.14f, 0.20f, 1.0f);
    return colour;
}

QMarginsF limitUpMargins()
{
    return QMarginsF(4, 1, 4, 1);
}

void limitUpPrice(QPainter &painter, const QRectF &textRect, bool enabled)
{
    // Whole pixels, so the box's edges are sharp and cover every pixel the text touches.
    if (enabled)
        painter.fillRect((textRect + limitUpMargins()).toAlignedRect(), limitUpRed());
}

QColor priceTextColour(bool limitUp)
{
    return limitUp ? QColor(Qt::white) : white(0.78);
}
