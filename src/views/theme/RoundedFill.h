#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

// Fills `rect` with `colour` in a rounded rectangle of corner radius `radius`, smoothed;
// leaves the painter's pen, brush and hints as they were.
void fillRounded(QPainter &painter, const QRectF &rect, double radius, const QColor &colour);
