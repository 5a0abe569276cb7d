#pragma once

#include <QFontMetricsF>
#include <QPointF>
#include <QString>
#include <utility>

class QFont;
class QPainter;

// A line's text and scale to fit `room`: whole at full size, else shrunk down to
// `smallestScale`, else cut with "…" at that scale.
std::pair<QString, double> fitText(const QString &text, const QFontMetricsF &metrics, double room,
                                   double smallestScale);

// Draws `text` in `font` at `scale` of its size, the baseline starting at `origin`. Scaling the
// painter rather than the font keeps the shrinking smooth instead of whole pixel sizes.
void drawScaledText(QPainter &painter, const QFont &font, const QPointF &origin, double scale, const QString &text);
