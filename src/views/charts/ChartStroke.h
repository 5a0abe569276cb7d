#pragma once

#include <QColor>
#include <QList>
#include <QPen>

class QPainter;

// A chart stroke of `width` points with `dashes` in points (empty: solid) on a device of
// `ratio`: a cosmetic pen counts its width in device pixels and its dashes in pen widths, so
// both are converted; flat caps keep dashes their length (square caps lengthen every one);
// miter joins limited at 10.
QPen chartStroke(const QColor &colour, double width, const QList<qreal> &dashes, double ratio);
// The same at the device pixel ratio of the painter's device.
QPen chartStroke(const QPainter &painter, const QColor &colour, double width, const QList<qreal> &dashes = {});
