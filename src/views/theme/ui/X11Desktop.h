#pragma once

#include <QAbstractNativeEventFilter>
#include <QMargins>
#include <QObject>
#include <QRect>
#include <QWindow>
#include <optional>

class QWidget;

// What an X11 desktop's window manager does with top-level windows, asked of the X server
// itself: Qt learns it from events, some time after the fact. Every question the program asks the
// X server about its windows is asked here, and what can be watched is asked only when it changes.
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

// Asked once, then again only after the root window's announcement changes or the window that
// confirms it goes.
Manager manager();

// Asks the running window manager, once a run, which frame it will draw around a window it has
// not mapped yet (EWMH's frame-extents request), for a window of this program's own: the answer
// comes when it comes, some window managers that announce the request never answer it, and
// nothing waits for it.
void askFrame();

// The frame the window manager answered to `askFrame`, in the top-level `window`'s pixels; none
// before the answer. Asks first if that was not done.
std::optional<QMargins> answeredFrame(const QWidget &window);

// Where the X server has the top-level `window`'s own area now, in Qt's coordinates; none off X11
// or while the window is not on the screen.
std::optional<QRect> serverGeometry(const QWidget &window);

// Where the screen shows the top-level `window` with its frame: the outer edge of the window
// the window manager framed it in, else of its own; none while it is not on the screen.
std::optional<QRect> shownFrame(const QWidget &window);

// The frame the window manager says it drew around the top-level `window`, in Qt's
// coordinates; none before it says. Read once, then again only after it changed.
std::optional<QMargins> reportedFrame(const QWidget &window);

// How many replies of the X server the questions here have read, each a wait unless asked
// together with the one before.
int repliesRead();

// Tells of what the X server reports about a top-level window of the program that Qt turns into
// nothing a window sees: its frame's extents set as a property, its reparenting into a frame, its
// mapping, a change of its place.
class Reports : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    // None off X11.
    static Reports *instance();

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

signals:
    void windowReported(WId window);

private:
    using QObject::QObject;
};

} // namespace X11Desktop
