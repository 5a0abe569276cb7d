#pragma once

#include <QRect>
#include <QSize>

// Where popups go on the screen. `room` is the screen's available area; an empty room places
// nothing differently.

// A popup of `size` beside `anchor`: below it, or above it when the room below is too short.
// When neither side holds it, it takes the taller side with its height cut to that side.
// Moved sideways, as little as it can, to stay in the room.
QRect popupBeside(const QRect &anchor, const QSize &size, const QRect &room);

// The same rule turned sideways: right of `anchor` and top-aligned with it, or left of it when
// the room on the right is too narrow; moved up or down to stay in the room.
QRect popupAside(const QRect &anchor, const QSize &size, const QRect &room);

// `frame` moved as little as it can to lie in `room`; one larger than the room keeps its top
// left corner in it.
QRect keptInside(QRect frame, const QRect &room);
