#pragma once

#include <QApplication>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>
#include <QWidget>
#include <QWindow>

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

// The tooltip the user sees after moving the pointer onto `target` of the top-level `window`
// and resting it there: the move goes through the window as the window system's do, and the
// application shows the tooltip after its delay. Empty when none shows within seconds.
inline QString restedToolTip(QWidget &window, const QWidget &target)
{
    QToolTip::hideText();
    QTest::mouseMove(window.windowHandle(), target.mapTo(&window, target.rect().center()));
    if (!QTest::qWaitFor([] { return QToolTip::isVisible(); }))
        return QString();
    return QToolTip::text();
}
