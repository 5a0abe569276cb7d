#pragma once

#include <QPointF>
#include <QString>

class QPainter;

// Chart labels are placed by a point on their box: the middle of the left edge (leading),
// the centre, or the middle of the right edge (trailing).
enum class TextAnchor { leading, centre, trailing };

// Draws with the painter's font and pen.
void drawAnchoredText(QPainter &painter, const QString &text, QPointF at, TextAnchor anchor);
