#pragma once

#include <QAction>
#include <QMenu>
#include <QPoint>
#include <QTest>
#include <QWindow>

// Moves the pointer over `window` from `from` to `to` in `steps` even steps, with the buttons
// held that QTest holds.
inline void moveInSteps(QWindow &window, const QPoint &from, const QPoint &to, int steps = 4)
{
    for (int step = 1; step <= steps; ++step)
        QTest::mouseMove(&window, from + (to - from) * step / steps);
}

// Where the middle of `menu`'s item `text` lies on the screen with the menu's top left corner at
// `corner`: where a menu popped up there shows it.
inline QPoint menuItemOnScreen(QMenu &menu, const QString &text, const QPoint &corner)
{
    for (QAction *action : menu.actions())
        if (action->text() == text)
            return corner + menu.actionGeometry(action).center();
    return corner;
}
