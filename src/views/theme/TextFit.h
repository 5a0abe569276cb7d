#pragma once

#include <QFontMetricsF>
#include <QString>
#include <utility>

// A line's text and scale to fit `room`: whole at full size, else shrunk down to
// `smallestScale`, else cut with "…" at that scale.
std::pair<QString, double> fitText(const QString &text, const QFontMetricsF &metrics, double room,
                                   double smallestScale);
