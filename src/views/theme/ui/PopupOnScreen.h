#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// Top-level popups kept on the screen, their window frame included.

// The frame the window system draws around the top-level `window`, where it draws one. A desktop's
// window manager frames a window only once it is mapped; until then a titled window counts with
// the frame of the last titled window seen framed, or none before the first.
QMargins windowFrame(QWidget &window);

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

// Moves the top-level `window` as little as it can for its frame to lie in `room`.
void keepOnScreen(QWidget &window, const QRect &room);
