#pragma once

#include <QColor>
#include <QList>
#include <QPen>

// A chart stroke of `width` points with `dash` in points (empty: solid) on a device of `ratio`.
// Cosmetic pens count widths in device pixels and dashes in pen widths, so both are converted;
// flat caps keep dashes their length (square caps lengthen every one).
inline QPen chartPen(const QColor &colour, double width, const QList<qreal> &dash, double ratio)
{
    QPen pen(colour, width * ratio, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setCosmetic(true);
    if (!dash.isEmpty()) {
        QList<qreal> pattern;
        pattern.reserve(dash.size());
        for (const qreal length : dash)
            pattern.append(length / width);
        pen.setDashPattern(pattern);
    }
    return pen;
}
