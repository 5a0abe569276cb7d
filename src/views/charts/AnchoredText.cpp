/*
 * Turns a point on a label's box into the baseline start that QPainter expects.
 */
#include "views/charts/AnchoredText.h"

#include <QFontMetricsF>
#include <QPainter>

void drawAnchoredText(QPainter &painter, const QString &text, QPointF at, TextAnchor anchor)
{
    const QFontMetricsF metrics(painter.font());
    double x = at.x();
    if (anchor != TextAnchor::leading) {
        const double width = metrics.horizontalAdvance(text);
        x -= anchor == TextAnchor::centre ? width / 2 : width;
    }
    // With ascent 10 and descent 2 the baseline lies 4 below the point.
    painter.drawText(QPointF(x, at.y() + (metrics.ascent() - metrics.descent()) / 2), text);
}
