#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <optional>

// The chart toolbar's two children, the tabs and the host's options: one 32-high row when the
// options fit beside the tabs with a gap of 12, else the options on a second row (60 in all).
namespace ChartToolbarLayout {

constexpr double rowHeight = 32;
constexpr double twoRowHeight = 60;
constexpr double gap = 12;

// `sizes` are the children's ideal sizes in child order; no width: the one-row size.
QSizeF measure(const QList<QSizeF> &sizes, std::optional<double> width);

// The frame of each child placed; children after the second are not placed.
QList<QRectF> place(const QRectF &bounds, const QList<QSizeF> &sizes);

} // namespace ChartToolbarLayout
