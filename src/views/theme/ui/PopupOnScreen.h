#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// Top-level popups kept on the screen, their window frame included.

// The available area of the screen at `point` (without the desktop's panels); empty when no
// screen holds the point.
QRect screenRoom(const QPoint &point);

// Sizes and places the top-level `popup` beside `anchor` (global coordinates): below it, or
// above it when the room below is too short, its content `size` high at most.
void placeBeside(QWidget &popup, const QRect &anchor, const QSize &size);

// Moves the top-level `popup`, at its own size, to the right of `anchor` (global coordinates)
// and top-aligned with it, or to its left when the room on the right is too narrow.
void placeAside(QWidget &popup, const QRect &anchor);

// The largest content of the top-level `popup` whose frame fits in `room`; unbounded without a
// room.
QSize contentRoom(QWidget &popup, const QRect &room);

// Moves the top-level `window` as little as it can for its frame (`windowFrame`) to lie in `room`.
void keepOnScreen(QWidget &window, const QRect &room);
