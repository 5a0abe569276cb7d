/*
 * Builds cosmetic chart pens, converting widths and dashes from points to the units Qt expects.
 * The painter overload only looks up the device ratio.
 */
#include "views/charts/ChartStroke.h"

#include <QPaintDevice>
#include <QPainter>
#include <algorithm>

QPen chartStroke(const QColor &colour, double width, const QList<qreal> &dashes, double ratio)
{
    const double deviceWidth = width * ratio;
    QPen pen(colour, deviceWidth);
    pen.setCosmetic(true);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setMiterLimit(10);
    if (!dashes.isEmpty()) {
        // Width 1.5 at ratio 2 is 3 device pixels, so a dash of 6 becomes 4 units; width 0.25
        // counts as 1, so a dash of 4 becomes 8.
        const double unit = std::max(deviceWidth, 1.0);
        QList<qreal> pattern;
        pattern.reserve(dashes.size());
        for (const qreal length : dashes)
            pattern.append(length * ratio / unit);
        pen.setDashPattern(pattern);
        pen.setDashOffset(0);
    }
    return pen;
}

double deviceRatio(const QPainter &painter)
{
    return painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
}

QPen chartStroke(const QPainter &painter, const QColor &colour, double width, const QList<qreal> &dashes)
{
    return chartStroke(colour, width, dashes, deviceRatio(painter));
}
