#include "views/theme/ui/PopupOnScreen.h"

#include "views/theme/PopupPlacement.h"
#include "views/theme/ui/WindowFrame.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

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
    const QMargins frame = windowFrame(window);
    const QRect framed = window.geometry().marginsAdded(frame);
    const QRect kept = keptInside(framed, room);
    // Placed by its own area: the window manager puts that where asked and draws the frame
    // around it, whether or not the frame is known here yet.
    if (kept != framed)
        window.setGeometry(kept.marginsRemoved(frame));
}
