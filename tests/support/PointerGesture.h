#pragma once

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPoint>
#include <QPointer>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>

// Moves the pointer over `window` from `from` to `to` in `steps` even steps, with the buttons
// held that QTest holds.
inline void moveInSteps(QWindow &window, const QPoint &from, const QPoint &to, int steps = 4)
{
    for (int step = 1; step <= steps; ++step)
        QTest::mouseMove(&window, from + (to - from) * step / steps);
}

// Wheel notches at `point` of a window, the left button held, routed as the window system's
// are: to the widget under the pointer, which passes them up to its scroll area.
inline void turnWheel(QWindow &window, const QPoint &point, int notches)
{
    QWheelEvent event(point, window.mapToGlobal(point), QPoint(), QPoint(0, notches * 120), Qt::LeftButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::instance()->notify(&window, &event);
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

// The two ways `endDragThenLetGoOnMoveUp` ends a drag, as a test's data "rightClick".
inline void dragEndingWays()
{
    QTest::addColumn<bool>("rightClick");
    QTest::newRow("right click") << true;
    QTest::newRow("row menu from the keyboard") << false;
}

// Ends a drag held at `held` of `window` by a right click there, or else by the row menu from the
// keyboard, then moves the pointer, the left button still held, onto "上移" of the menu open (or
// of `probe`, where a right click there opens it) and lets the left button go. Returns the menu
// that was open.
inline QPointer<QMenu> endDragThenLetGoOnMoveUp(QWindow &window, const QPoint &held, bool rightClick, QMenu &probe)
{
    if (rightClick) {
        QTest::mouseClick(&window, Qt::RightButton, {}, held);
    } else {
        // The window sends the menu key's to the widget holding the keyboard.
        QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, held, window.mapToGlobal(held));
        QCoreApplication::sendEvent(&window, &menuKey);
    }
    const QPointer<QMenu> opened = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    const QString moveUp = QStringLiteral("上移");
    const QPoint upward = window.mapFromGlobal(opened ? menuItemOnScreen(*opened, moveUp, opened->pos())
                                                      : menuItemOnScreen(probe, moveUp, window.mapToGlobal(held)));
    moveInSteps(window, held, upward);
    QTest::mouseRelease(&window, Qt::LeftButton, {}, upward);
    return opened;
}

// Ways of cancelling a drag while the left button stays down, as a test's data "way": "Escape",
// "right click", "middle click", "menu key" (the row menu from the keyboard), "Ctrl+K" (the group
// search popup), "Ctrl+J" (the quick search sheet) and "another window" (activated).
inline void dragCancellingWays(std::initializer_list<const char *> ways)
{
    QTest::addColumn<QString>("way");
    for (const char *way : ways)
        QTest::newRow(way) << QString::fromLatin1(way);
}

// Cancels a drag held at `held` of the top-level `window` the way `way` of dragCancellingWays,
// lets the left button go there, then closes what the way opened: `window` is active again.
inline void cancelDragThenLetGo(QWidget &window, const QPoint &held, const QString &way)
{
    QWindow &handle = *window.windowHandle();
    QWidget other;
    if (way == u"Escape") {
        QTest::keyClick(&handle, Qt::Key_Escape);
    } else if (way == u"right click") {
        QTest::mouseClick(&handle, Qt::RightButton, {}, held);
    } else if (way == u"middle click") {
        QTest::mouseClick(&handle, Qt::MiddleButton, {}, held);
    } else if (way == u"menu key") {
        // The window sends the menu key's to the widget holding the keyboard.
        QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, held, handle.mapToGlobal(held));
        QCoreApplication::sendEvent(&handle, &menuKey);
    } else if (way == u"Ctrl+K") {
        QTest::keyClick(&handle, Qt::Key_K, Qt::ControlModifier);
    } else if (way == u"Ctrl+J") {
        QTest::keyClick(&handle, Qt::Key_J, Qt::ControlModifier);
    } else {
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
    }
    QTest::mouseRelease(&handle, Qt::LeftButton, {}, held);
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    if (QWidget *active = QApplication::activeWindow(); active && active != &window)
        active->close();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
}
