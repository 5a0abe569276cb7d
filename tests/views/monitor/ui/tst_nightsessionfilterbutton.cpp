/*
 * Checks a button that inverts a boolean property owned by the window, and whose icon, active
 * state and accessible name follow that property. The flag is changed by click, by Ctrl+Alt+N and
 * by direct assignment, and the face is compared after each. A second test opens a modal sheet and
 * checks that the key then leaves the flag alone.
 */
#include "views/monitor/ui/NightSessionFilterButton.h"
#include "views/theme/ui/TerminalControlLabel.h"

#include <QApplication>
#include <QDialog>
#include <QTest>

class TestNightSessionFilterButton : public QObject
{
    Q_OBJECT

private slots:
    void clickAndKeysInvertTheFlagAndTheFaceFollows()
    {
        // Declared before the window, so it outlives the button, which keeps using it.
        QProperty<bool> onlyOpen(false);
        QWidget window;
        auto *button = new NightSessionFilterButton(onlyOpen, &window);
        window.show();
        // The key is a shortcut, and shortcuts work only in the active window.
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));

        const auto showsOff = [button] {
            QCOMPARE(button->label()->icon(), Symbol::moon);
            QVERIFY(!button->label()->active());
            // The name tells what the next press will do, so it reads "turn on" while the filter
            // is off and "turn off" while it is on.
            QCOMPARE(button->accessibleName(), "开启夜盘筛选");
        };
        const auto showsOn = [button] {
            QCOMPARE(button->label()->icon(), Symbol::moonFill);
            QVERIFY(button->label()->active());
            QCOMPARE(button->accessibleName(), "关闭夜盘筛选");
        };
        QCOMPARE(button->label()->title(), "夜盘筛选");
        QCOMPARE(button->toolTip(), "夜盘筛选 · Ctrl+Alt+N：北京时间 20:55–次日 02:30 隐藏没有夜盘的国内期货；日间自动恢复。"
                                    "股票、ETF、指数和外盘照常展示，不受报价延迟影响。");
        showsOff();

        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(onlyOpen.value());
        showsOn();

        // Sent to the window, not to the button, so the key works wherever the focus is.
        QTest::keyClick(&window, Qt::Key_N, Qt::ControlModifier | Qt::AltModifier);
        QVERIFY(!onlyOpen.value());
        showsOff();
        // Not the key without both modifiers.
        QTest::keyClick(&window, Qt::Key_N, Qt::ControlModifier);
        QVERIFY(!onlyOpen.value());

        // The window's own flag changed elsewhere (restored at start, another control).
        onlyOpen = true;
        // Checked without running the event loop: the face has to follow the property at once,
        // whoever sets it.
        showsOn();
    }

    void theKeyRestsWhileASheetIsOpen()
    {
        QProperty<bool> onlyOpen(false);
        QWidget window;
        // No pointer is kept, as the window owns the button and the test needs only its shortcut.
        new NightSessionFilterButton(onlyOpen, &window);
        window.show();
        QDialog sheet(&window);
        // Blocks just the window under the sheet, which is the sheet's parent.
        sheet.setWindowModality(Qt::WindowModal);
        sheet.show();
        QApplication::setActiveWindow(&sheet);
        QVERIFY(QTest::qWaitForWindowActive(&sheet));
        // Sent to the sheet, the active window. Had the shortcut still worked from there, the flag
        // would have turned true.
        QTest::keyClick(&sheet, Qt::Key_N, Qt::ControlModifier | Qt::AltModifier);
        QVERIFY(!onlyOpen.value());
    }
};

QTEST_MAIN(TestNightSessionFilterButton)
#include "tst_nightsessionfilterbutton.moc"
