/*
 * Changes a window's flags while its top-level widget is listed as being re-created, so that
 * seen() can tell the resulting hide and show events from real ones.
 */
#include "views/theme/ui/WindowRecreation.h"

#include <QEvent>
#include <QList>
#include <QWidget>
#include <QWindow>

namespace WindowRecreation {

namespace {

// The windows being re-created now; all on the main thread.
QList<const QWidget *> &recreating()
{
    static QList<const QWidget *> windows;
    return windows;
}

} // namespace

void setFlags(QWidget &window, Qt::WindowFlags flags)
{
    const Qt::WindowFlags old = window.windowFlags();
    if (old == flags)
        return;
    QWindow *handle = window.windowHandle();
    // The XOR leaves the bits that differ; it equals the hint only when nothing else changed.
    if (handle && (old ^ flags) == Qt::WindowStaysOnTopHint) {
        window.overrideWindowFlags(flags);
        handle->setFlags(flags);
        return;
    }
    const QRect frame = window.geometry();
    const bool shown = window.isVisible();
    const bool quits = window.testAttribute(Qt::WA_QuitOnClose);
    recreating().append(&window);
    window.setWindowFlags(flags);
    window.setAttribute(Qt::WA_QuitOnClose, quits);
    window.setGeometry(frame);
    if (shown)
        window.show();
    // Taken off only after show(), whose event must still find the window listed.
    recreating().removeOne(&window);
}

bool seen(const QWidget &widget, const QEvent &event)
{
    return !event.spontaneous() && !recreating().contains(widget.window());
}

} // namespace WindowRecreation
