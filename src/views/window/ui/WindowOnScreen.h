#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QObject;
class QWidget;

// Windows within the available area of their screen (without the desktop's panels), the frame
// the window system draws included: none opens larger than that area, outside it, or with a
// least size that does not fit in it. A desktop's window manager frames a window only once it is
// mapped, and reports the frame later still: until then the sizes count with the frame other
// windows have (`windowFrame`), and a window that turns out not to fit once its frame is reported,
// or once a panel changed the area, is made smaller and moved inside; one that fits stays where
// the window manager put it.
namespace WindowOnScreen {

// Where the top-level `window`'s geometry can lie: its screen's available area less `frame`,
// by default the frame it has (or will have); the primary screen's without a screen, its own
// geometry without any screen.
QRect room(QWidget &window);
QRect room(QWidget &window, const QMargins &frame);

// Sets `minimum` on `content`, the widget that fills `window`, cut so that the window, with what
// it holds around the content (a menu bar), still fits `room`; cut again to the window's room
// once its frame is known.
void setContentMinimum(QWidget &window, QWidget &content, const QSize &minimum, const QRect &room);

// Resizes `window` to `size`, at most its room; moves it inside at once where its frame is known
// and no window manager is still to place it, else once the window manager has placed and framed
// it.
void resizeWithin(QWidget &window, const QSize &size);

// From now on, as long as `owner` lives, brings every titled window of the application inside its
// room once shown and framed, as windows sized here are, and places every dialog inside it,
// centred on its parent, before it is mapped. Asks the window manager at once which frame it draws.
void fitEveryWindow(QObject &owner);

} // namespace WindowOnScreen
