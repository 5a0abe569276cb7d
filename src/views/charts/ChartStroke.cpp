#include "views/charts/ChartStroke.h"

#include <QPaintDevice>
#include <QPainter>

QPen chartStroke(const QColor &colour, double width, const QList<qreal> &dashes, double ratio)
{
    QPen pen(colour, width * ratio);
    pen.setCosmetic(true);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setMiterLimit(10);
    if (!dashes.isEmpty()) {
        QList<qreal> pattern;
        pattern.reserve(dashes.size());
        for (const qreal length : dashes)
            pattern.append(length / width);
        pen.setDashPattern(pattern);
        pen.setDashOffset(0);
    }
    return pen;
}

QPen chartStroke(const QPainter &painter, const QColor &colour, double width, const QList<qreal> &dashes)
{
    return chartStroke(colour, width, dashes, painter.device() ? painter.device()->devicePixelRatioF() : 1.0);
}
