#pragma once

#include <QMargins>
#include <QRect>
#include <optional>

class QWidget;

// What an X11 desktop's window manager does with top-level windows, asked of the X server
// itself: Qt learns it from events, some time after the fact.
namespace X11Desktop {

enum class Manager {
    // Not an X11 display: the platform reports frames and places windows itself.
    notX11,
    // No window manager runs (none announces itself as EWMH asks): nothing frames or moves a
    // window.
    none,
    // A window manager frames and places the windows.
    running,
};

Manager manager();

// The frame the running window manager will draw around the top-level `window` (its platform
// window made already), asked of it before the window is mapped (EWMH's frame-extents request);
// none where it does not support the request or gives no answer within a second.
std::optional<QMargins> askedFrame(const QWidget &window);

// Where the X server has the top-level `window`'s own area now, in device pixels; none off X11
// or before the window exists.
std::optional<QRect> serverGeometry(const QWidget &window);

} // namespace X11Desktop
