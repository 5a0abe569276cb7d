#pragma once

#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

// The tooltip the user sees with the pointer resting at `position` of `window`: the help event
// goes to the widget the pointer is over, as the application sends it, and passes to its
// parents while none takes it. Empty when no tooltip shows.
inline QString hoverToolTip(QWidget &window, const QPoint &position)
{
    QToolTip::hideText();
    QWidget *under = window.childAt(position);
    if (!under)
        under = &window;
    QHelpEvent help(QEvent::ToolTip, under->mapFrom(&window, position), window.mapToGlobal(position));
    QApplication::sendEvent(under, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}
