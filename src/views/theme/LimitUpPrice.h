#pragma once

#include <QColor>
#include <QMarginsF>
#include <QRectF>

class QPainter;

// A price at its daily upper limit: white text on a deep-red box (a deeper red than a rise).
const QColor &limitUpRed();

// How far the box reaches beyond the price text: 4 left and right, 1 above and below.
QMarginsF limitUpMargins();

// Paints the box behind a price drawn in `textRect` when `enabled`; draws nothing otherwise.
// The caller draws the price on top of it in white.
void limitUpPrice(QPainter &painter, const QRectF &textRect, bool enabled);
// The price text's colour: white on the box, else white at 0.78.
QColor priceTextColour(bool limitUp);
