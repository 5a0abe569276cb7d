/*
 * Checks which window's handler hears a key, whether consuming the key keeps it from the focused
 * field, and when a background click or the showing of a window ends editing. Tests build Window
 * fixtures, whose Recorder logs what the monitor hands to its handler, make one of them active
 * with showActive, and then send input through the native window handle. Activation comes before
 * the input, because the monitors go by the active window and the handle exists only once the
 * window has been created on screen.
 */
#include "views/window/ui/WindowKeyMonitor.h"
#include "views/window/ui/WindowSheet.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>
#include <memory>

namespace {

// The keys a monitor's handler was given, and whether it consumes them.
struct Recorder
{
    // Filled together with windows, so the same index in both lists describes one call.
    QList<WindowKey> keys;
    QList<QWidget *> windows;
    // Read on each call, so a test can still change it after the monitor has taken the handler.
    bool consumes = false;

    // The handler points back at this Recorder, which therefore has to stay in place for as long
    // as keys can arrive.
    WindowKeyMonitor::Handler handler()
    {
        return [this](const WindowKey &key, QWidget *window) {
            keys << key;
            windows << window;
            return consumes;
        };
    }
};

// A window with two fields, an editable text, a button that takes no focus (as the kit's) and
// a monitor behind them.
struct Window
{
    // Stays the first member: the widgets below are constructed with it as their parent, and it
    // deletes them.
    QWidget window;
    QLineEdit *field = new QLineEdit(&window);
    QLineEdit *otherField = new QLineEdit(&window);
    QTextEdit *text = new QTextEdit(&window);
    QPushButton *button = new QPushButton(QStringLiteral("按钮"), &window);
    Recorder recorder;
    // Declared after window and recorder because its initialiser uses both.
    WindowKeyMonitor *monitor;

    explicit Window(bool clearEditorOnBackgroundClick = false)
        : monitor(new WindowKeyMonitor(recorder.handler(), clearEditorOnBackgroundClick, &window))
    {
        // A click on the button then moves no focus by itself, so any loss of focus comes from the
        // monitor.
        button->setFocusPolicy(Qt::NoFocus);
        // The names serve the click table: findChild looks up the target by name, and the focused
        // widget is compared by name.
        field->setObjectName(QStringLiteral("field"));
        otherField->setObjectName(QStringLiteral("otherField"));
        text->setObjectName(QStringLiteral("text"));
        button->setObjectName(QStringLiteral("button"));
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(field);
        layout->addWidget(otherField);
        layout->addWidget(text);
        layout->addWidget(button);
        // Empty room below the controls: the background.
        layout->addStretch();
        window.resize(300, 400);
    }

    // Null until the window has been shown, so showActive comes first.
    QWindow *handle() const { return window.windowHandle(); }
};

// Shows `window` and waits until the window system has made it the one that takes the keys.
bool showActive(QWidget &window)
{
    window.show();
    window.activateWindow();
    // Gives false if focus does not arrive before qWaitFor times out, which is why callers wrap
    // the call in QVERIFY.
    return QTest::qWaitFor([&window] { return QGuiApplication::focusWindow() == window.windowHandle(); });
}

// A click as the window system delivers it: through the window, not straight to a widget.
void click(QWidget &window, const QPoint &at)
{
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, at);
}

void clickOn(QWidget &window, QWidget *target)
{
    // The click needs window coordinates, so target has to be a descendant of window.
    click(window, target->mapTo(&window, target->rect().center()));
}

QPoint background(const Window &w)
{
    // Ten pixels above the bottom edge, in the stretch below the button: (150, 390) at the
    // fixture's size of 300 by 400.
    return QPoint(w.window.width() / 2, w.window.height() - 10);
}

} // namespace

class TestWindowKeyMonitor : public QObject
{
    Q_OBJECT

private slots:
    void keysGoToTheMonitorOfTheActiveWindowOnly()
    {
        Window first;
        Window second;
        QVERIFY(showActive(second.window));
        // Activated last, so first holds the focus while second stays visible but inactive.
        QVERIFY(showActive(first.window));

        QTest::keyClick(first.handle(), Qt::Key_K, Qt::ControlModifier | Qt::KeypadModifier);
        QCOMPARE(first.recorder.keys.size(), 1);
        QCOMPARE(first.recorder.keys[0].key, int(Qt::Key_K));
        // Reduced to the four modifiers a shortcut is made of.
        QCOMPARE(first.recorder.keys[0].modifiers, Qt::KeyboardModifiers(Qt::ControlModifier));
        QCOMPARE(first.recorder.windows[0], &first.window);
        QCOMPARE(second.recorder.keys.size(), 0);

        // A key the inactive window is sent reaches no handler and goes on unchanged.
        second.field->setFocus();
        QTest::keyClick(second.handle(), Qt::Key_A);
        QCOMPARE(second.recorder.keys.size(), 0);
        QCOMPARE(first.recorder.keys.size(), 1);

        // The roles swap with the same two monitors, so the active window is judged at each key
        // and not once at construction.
        QVERIFY(showActive(second.window));
        QTest::keyClick(second.handle(), Qt::Key_3, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(second.recorder.keys.size(), 1);
        QCOMPARE(second.recorder.keys[0].modifiers, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(first.recorder.keys.size(), 1);
    }

    void aHiddenMonitorGetsNoKeys()
    {
        Window w;
        QVERIFY(showActive(w.window));
        w.monitor->hide();
        QTest::keyClick(w.handle(), Qt::Key_A);
        QCOMPARE(w.recorder.keys.size(), 0);

        // Visible itself, inside a hidden widget.
        auto *hidden = new QWidget(&w.window);
        // Reparenting hides a widget, hence the show() that follows. The monitor still is not
        // visible, because its new parent was added to a window already on screen and has not been
        // shown.
        w.monitor->setParent(hidden);
        w.monitor->show();
        QTest::keyClick(w.handle(), Qt::Key_A);
        QCOMPARE(w.recorder.keys.size(), 0);

        hidden->show();
        QTest::keyClick(w.handle(), Qt::Key_A);
        QCOMPARE(w.recorder.keys.size(), 1);
    }

    void aConsumedKeyNeverReachesTheFocusedField_data()
    {
        QTest::addColumn<bool>("consumes");
        QTest::addColumn<QString>("typed");
        QTest::newRow("consumed") << true << "";
        QTest::newRow("passed on") << false << "a";
    }

    void aConsumedKeyNeverReachesTheFocusedField()
    {
        QFETCH(bool, consumes);
        QFETCH(QString, typed);
        Window w;
        w.recorder.consumes = consumes;
        QVERIFY(showActive(w.window));
        w.field->setFocus();
        QVERIFY(w.field->hasFocus());
        QTest::keyClick(w.handle(), Qt::Key_A);
        // The handler is asked in both rows; only its answer decides whether the field receives
        // the "a".
        QCOMPARE(w.recorder.keys.size(), 1);
        QCOMPARE(w.recorder.keys[0].text, QStringLiteral("a"));
        QCOMPARE(w.field->text(), typed);
    }

    void aSheetTakesTheKeysOfItsWindow()
    {
        Window w;
        QVERIFY(showActive(w.window));
        QVERIFY(!showsSheet(&w.window));

        // Parented to the button, not the window, so showsSheet also has to find sheets that
        // belong to a widget deeper inside.
        auto *sheet = new QDialog(w.button);
        sheet->setWindowModality(Qt::WindowModal);
        Recorder sheetKeys;
        auto *sheetField = new QLineEdit(sheet);
        new WindowKeyMonitor(sheetKeys.handler(), false, sheet);
        QVERIFY(showActive(*sheet));
        QVERIFY(showsSheet(&w.window));
        sheetField->setFocus();

        QTest::keyClick(sheet->windowHandle(), Qt::Key_Escape);
        QCOMPARE(sheetKeys.keys.size(), 1);
        QCOMPARE(sheetKeys.keys[0].key, int(Qt::Key_Escape));
        QCOMPARE(sheetKeys.windows[0], sheet);
        // Sent to the window under the sheet, whose own handler must stay silent while the sheet
        // is up.
        QTest::keyClick(w.handle(), Qt::Key_J, Qt::ControlModifier);
        QCOMPARE(w.recorder.keys.size(), 0);

        // The dialog still exists after this, so showsSheet goes by visibility and not by mere
        // existence.
        sheet->hide();
        QVERIFY(!showsSheet(&w.window));
    }

    void aNewHandlerTakesTheNextKey()
    {
        Window w;
        QVERIFY(showActive(w.window));
        Recorder replacement;
        // The handler replaces itself while it runs.
        int firstCalls = 0;
        // The lambda still uses its captures after setHandler has replaced it, so the monitor must
        // keep a running handler alive until it returns.
        w.monitor->setHandler([&](const WindowKey &, QWidget *) {
            w.monitor->setHandler(replacement.handler());
            ++firstCalls;
            return false;
        });
        QTest::keyClick(w.handle(), Qt::Key_A);
        QTest::keyClick(w.handle(), Qt::Key_B);
        QCOMPARE(firstCalls, 1);
        // Only the second key arrives here: the key that caused the swap is not offered again to
        // the new handler.
        QCOMPARE(replacement.keys.size(), 1);
        QCOMPARE(replacement.keys[0].key, int(Qt::Key_B));
    }

    void aMonitorMovedOutAndBackHearsEachKeyOnce()
    {
        Window w;
        Window other;
        QVERIFY(showActive(other.window));
        QVERIFY(showActive(w.window));

        // Without a parent the monitor belongs to no window, so the key below goes unheard.
        w.monitor->setParent(nullptr);
        QTest::keyClick(w.handle(), Qt::Key_A);
        QCOMPARE(w.recorder.keys.size(), 0);

        // The second round repeats an attachment already in place; the next key must still count
        // once, not once per round.
        for (int round = 0; round < 2; ++round) {
            w.monitor->setParent(&w.window);
            w.monitor->show();
        }
        QTest::keyClick(w.handle(), Qt::Key_A);
        QCOMPARE(w.recorder.keys.size(), 1);

        // Moved into another window, it follows that window only.
        w.monitor->setParent(&other.window);
        w.monitor->show();
        QTest::keyClick(w.handle(), Qt::Key_A);
        QCOMPARE(w.recorder.keys.size(), 1);
        QVERIFY(showActive(other.window));
        QTest::keyClick(other.handle(), Qt::Key_A);
        // The count moves from 1 to 2 only now that the monitor's new window is active.
        QCOMPARE(w.recorder.keys.size(), 2);
        QCOMPARE(w.recorder.windows[1], &other.window);
    }

    void backgroundClicksEndEditing_data()
    {
        QTest::addColumn<bool>("clears");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("focused"); // after the click: "field", "otherField", "text" or ""
        QTest::newRow("button") << true << "button" << "";
        QTest::newRow("background") << true << "background" << "";
        // The click moves the focus itself, and the monitor must not clear it afterwards.
        QTest::newRow("another field") << true << "otherField" << "otherField";
        QTest::newRow("editable text") << true << "text" << "text";
        // Without the option the same clicks leave the field focused, so the clearing is due to
        // the option alone.
        QTest::newRow("not asked: button") << false << "button" << "field";
        QTest::newRow("not asked: background") << false << "background" << "field";
    }

    void backgroundClicksEndEditing()
    {
        QFETCH(bool, clears);
        QFETCH(QString, target);
        QFETCH(QString, focused);
        Window w(clears);
        QVERIFY(showActive(w.window));
        // Lets the monitor's deferred reset run now; left pending, it could clear the focus set on
        // the next line.
        QCoreApplication::processEvents();
        w.field->setFocus();
        QVERIFY(w.field->hasFocus());
        QSignalSpy clicks(w.button, &QAbstractButton::clicked);

        if (target == QLatin1String("background"))
            click(w.window, background(w));
        else
            clickOn(w.window, w.window.findChild<QWidget *>(target));
        // Ending the editing must not swallow the click: the button still gets it exactly once.
        QCOMPARE(clicks.count(), target == QLatin1String("button") ? 1 : 0);
        QWidget *focus = QApplication::focusWidget();
        // No focused widget becomes an empty string, which is how the table writes it.
        QCOMPARE(focus ? focus->objectName() : QString(), focused);
    }

    void aWindowShowingASheetKeepsItsEditing()
    {
        Window w(true);
        QVERIFY(showActive(w.window));
        // A sheet that leaves its window usable, shown beside it.
        auto *sheet = new QDialog(&w.window);
        QVERIFY(showActive(*sheet));
        // The window is active again with the sheet still visible, so only the sheet can hold back
        // the clearing.
        QVERIFY(showActive(w.window));
        QCoreApplication::processEvents();
        w.field->setFocus();
        click(w.window, background(w));
        QVERIFY(w.field->hasFocus());

        // The same click now clears the focus, which shows that the visible sheet was what
        // prevented it.
        sheet->hide();
        click(w.window, background(w));
        QVERIFY(!w.field->hasFocus());
    }

    void aNewlyShownWindowHasNoFocusedField_data()
    {
        QTest::addColumn<bool>("clears");
        QTest::addColumn<bool>("withSheet");
        QTest::addColumn<bool>("fieldFocused");
        QTest::newRow("asked") << true << false << false;
        // The field is created before the other controls, so it comes first in the tab order.
        QTest::newRow("not asked: activation focuses the first field") << false << false << true;
        // A visible sheet holds back the reset, so the outcome matches a window that never asked
        // for it.
        QTest::newRow("asked, a sheet shown") << true << true << true;
    }

    void aNewlyShownWindowHasNoFocusedField()
    {
        QFETCH(bool, clears);
        QFETCH(bool, withSheet);
        QFETCH(bool, fieldFocused);
        Window w(clears);
        if (withSheet) {
            w.window.show();
            // Put up before the window is activated, so the sheet is already showing when the
            // check below is made. The window owns the dialog and deletes it.
            QVERIFY(showActive(*new QDialog(&w.window)));
        }
        QVERIFY(showActive(w.window));
        // The monitor's deferred reset runs once events are processed.
        QCoreApplication::processEvents();
        // Asks the window for its own focus widget, not the application for the one that currently
        // has the keyboard.
        QCOMPARE(w.window.focusWidget() == w.field, fieldFocused);
        if (!fieldFocused)
            QCOMPARE(w.window.focusWidget(), nullptr);
    }
};

QTEST_MAIN(TestWindowKeyMonitor)
#include "tst_windowkeymonitor.moc"
