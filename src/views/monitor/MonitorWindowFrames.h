#pragma once

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <optional>

// Where the monitor window goes in each mode. Rectangles are window frames in screen
// coordinates, y growing downward; `bounds` is the available area of the window's screen.
namespace MonitorWindowFrames {

// The compact panel's rows: half the instruments rounded up, at least 1, at most 3 with charts
// (square tiles, two a row) and 12 without (56-high quote rows).
int compactRows(int count, bool showsCharts);

// The compact panel for `count` instruments. `keepTop` (a resize while compact): the current
// frame's width and top-left corner stay. Otherwise the panel is 320 wide, at the saved
// bottom-left corner when there is one, else 16 in from the area's left and top. The height
// never exceeds the area's less 80; the frame is then moved inside the area.
QRect compact(const QRect &bounds, int count, bool showsCharts, const std::optional<QRect> &keepTop,
              const std::optional<QPoint> &savedOrigin);

// A saved corner as a screen point: (0, 0) when a coordinate lies beyond any screen, which
// `compact` then moves inside the area.
QPoint screenPoint(QPointF saved);

// The corner that is saved for the next compact mode: the frame's bottom-left.
QPoint origin(const QRect &frame);

// The full window back from compact mode: the recorded full frame, else 1200 × 820 at 40 from
// the area's left and bottom; at least 820 × 650, at most the area, moved inside it.
QRect restoredFull(const QRect &bounds, const std::optional<QRect> &fullFrame);

} // namespace MonitorWindowFrames
