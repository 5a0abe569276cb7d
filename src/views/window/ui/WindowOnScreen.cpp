#include "views/window/ui/WindowOnScreen.h"

#include "views/theme/ui/PopupOnScreen.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>

namespace {

const QScreen *screenOf(const QWidget &window)
{
    return window.screen() ? window.screen() : QGuiApplication::primaryScreen();
}

} // namespace

QRect WindowOnScreen::room(QWidget &window)
{
    return room(window, windowFrame(window));
}

QRect WindowOnScreen::room(QWidget &window, const QMargins &frame)
{
    const QScreen *screen = screenOf(window);
    return screen ? screen->availableGeometry().marginsRemoved(frame) : window.geometry();
}

void WindowOnScreen::setContentMinimum(QWidget &window, QWidget &content, const QSize &minimum, const QRect &room)
{
    const QSize around = (window.size() - content.size()).expandedTo(QSize(0, 0));
    content.setMinimumSize(minimum.boundedTo(room.size() - around));
    // The window's own least size follows at once, before anything sizes it.
    if (QLayout *layout = window.layout())
        layout->activate();
}

void WindowOnScreen::resizeWithin(QWidget &window, const QSize &size)
{
    window.resize(size.boundedTo(room(window).size()));
    if (const QScreen *screen = screenOf(window))
        keepOnScreen(window, screen->availableGeometry());
}
