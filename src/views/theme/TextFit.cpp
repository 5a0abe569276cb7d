/*
 * Fits one line of text to a width by choosing a text and a scale, then draws it by scaling the
 * painter.
 */
#include "views/theme/TextFit.h"

#include <QPainter>

std::pair<QString, double> fitText(const QString &text, const QFontMetricsF &metrics, double room,
                                   double smallestScale)
{
    const double natural = metrics.horizontalAdvance(text);
    if (natural <= room)
        return {text, 1.0};
    // With room 100 and smallest scale 0.5, a text 120 wide is kept whole at 100 / 120, about
    // 0.83.
    if (natural * smallestScale <= room)
        return {text, room / natural};
    // The cut is measured before scaling: room 100 at scale 0.5 allows 200 of unscaled text.
    return {metrics.elidedText(text, Qt::ElideRight, room / smallestScale), smallestScale};
}

void drawScaledText(QPainter &painter, const QFont &font, const QPointF &origin, double scale, const QString &text)
{
    painter.save();
    painter.setFont(font);
    painter.translate(origin);
    painter.scale(scale, scale);
    painter.drawText(QPointF(0, 0), text);
    painter.restore();
}
