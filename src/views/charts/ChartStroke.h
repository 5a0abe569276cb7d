#pragma once

#include <QColor>
#include <QList>
#include <QPen>

class QPainter;

// Every chart pen: a stroke of `width` points with `dashes` in points (empty: solid) on a device
// of `ratio`. The pen is cosmetic, its width counted in device pixels. Qt reads dash lengths in
// units of the pen's device width, but never in less than one device pixel: a pen of one device
// pixel or less goes to the thin-line stroker, which counts dashes in device pixels. Flat caps keep
// dashes their length (square caps lengthen every one); miter joins limited at 10.
QPen chartStroke(const QColor &colour, double width, const QList<qreal> &dashes, double ratio);
// Device pixels per point of the painter's device; 1 without a device.
double deviceRatio(const QPainter &painter);
// The same at the device pixel ratio of the painter's device.
QPen chartStroke(const QPainter &painter, const QColor &colour, double width, const QList<qreal> &dashes = {});
