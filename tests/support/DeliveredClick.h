#pragma once

#include <QTest>
#include <QWidget>
#include <QWindow>

// The widgets of the top-level `window` that are native windows of their own.
inline int nativeChildren(const QWidget &window)
{
    int native = 0;
    for (const QWidget *child : window.findChildren<QWidget *>())
        native += !child->isWindow() && child->windowHandle();
    return native;
}

// A left click at `point` of the top-level `window` as the window system delivers it: to the
// innermost native window there, a native child widget's own window when there is one.
inline void deliveredClick(QWidget &window, const QPoint &point)
{
    QWidget *receiver = window.childAt(point);
    while (receiver && !receiver->windowHandle())
        receiver = receiver->parentWidget();
    if (!receiver)
        receiver = &window;
    QTest::mouseClick(receiver->windowHandle(), Qt::LeftButton, {}, receiver->mapFrom(&window, point));
}

inline void deliveredClick(QWidget &window, const QWidget &target)
{
    deliveredClick(window, target.mapTo(&window, target.rect().center()));
}
