#include "views/theme/ui/PopupOnScreen.h"

#include "views/theme/PopupPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {

bool titled(const QWidget &window)
{
    const Qt::WindowType type = window.windowType();
    return !window.windowFlags().testFlag(Qt::FramelessWindowHint) && type != Qt::Popup && type != Qt::ToolTip
        && type != Qt::SplashScreen;
}

} // namespace

QMargins windowFrame(QWidget &window)
{
    // The same window manager frames every titled window alike.
    static QMargins lastTitled;
    window.winId();
    const QWindow *handle = window.windowHandle();
    const QMargins frame = handle ? handle->frameMargins() : QMargins();
    if (!titled(window))
        return frame;
    if (!frame.isNull())
        lastTitled = frame;
    // Shown without a frame: there is no window manager to draw one.
    return frame.isNull() && !(handle && handle->isExposed()) ? lastTitled : frame;
}

QRect screenRoom(const QPoint &point)
{
    const QScreen *screen = QGuiApplication::screenAt(point);
    return screen ? screen->availableGeometry() : QRect();
}

void placeBeside(QWidget &popup, const QRect &anchor, const QSize &size)
{
    const QMargins frame = windowFrame(popup);
    const QRect placed = popupBeside(anchor, size.grownBy(frame), screenRoom(anchor.center()));
    popup.setFixedSize(placed.size().shrunkBy(frame));
    popup.move(placed.topLeft());
}

void placeAside(QWidget &popup, const QRect &anchor)
{
    const QSize size = popup.size().grownBy(windowFrame(popup));
    popup.move(popupAside(anchor, size, screenRoom(anchor.center())).topLeft());
}

QSize contentRoom(QWidget &popup, const QRect &room)
{
    if (room.isEmpty())
        return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    return room.size().shrunkBy(windowFrame(popup));
}

void keepOnScreen(QWidget &window, const QRect &room)
{
    const QRect frame = window.frameGeometry();
    const QRect kept = keptInside(frame, room);
    if (kept != frame)
        window.move(kept.topLeft());
}
