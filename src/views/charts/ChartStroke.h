#pragma once

#include <QColor>
#include <QList>
#include <QPen>

class QPainter;

// A chart stroke of `width` points: a cosmetic pen scaled by the painter's device pixel
// ratio, with the dash pattern in points, flat caps and miter joins limited at 10. Qt
// counts dashes in pen widths, so the pattern is divided by the width.
QPen chartStroke(const QPainter &painter, const QColor &colour, double width, const QList<qreal> &dashes = {});
