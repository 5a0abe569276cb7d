/*
 * Tests changing the flags of a window that is already open. Qt hides a widget when its window
 * flags change, and its children get hide and show events for it. A watcher child filters its
 * events through WindowRecreation::seen and counts only those that the user would notice. The
 * tests compare these counts, the geometry and the quit-on-close attribute before and after a
 * change.
 */
#include "views/theme/ui/WindowRecreation.h"

#include <QApplication>
#include <QHideEvent>
#include <QShowEvent>
#include <QTest>
#include <QWidget>

namespace {

// Counts the show and hide events that change what the user sees.
class Watcher final : public QWidget
{
public:
    using QWidget::QWidget;
    int shown = 0;
    int hidden = 0;

protected:
    void showEvent(QShowEvent *event) override
    {
        // The event is passed along because a show caused by new flags and a real one look alike
        // to the widget; seen() has to tell them apart while the event is being handled.
        if (WindowRecreation::seen(*this, *event))
            ++shown;
    }
    void hideEvent(QHideEvent *event) override
    {
        if (WindowRecreation::seen(*this, *event))
            ++hidden;
    }
};

} // namespace

class TestWindowRecreation : public QObject
{
    Q_OBJECT

private slots:
    void newFlagsKeepTheWindowAsTheUserSeesIt()
    {
        QWidget window;
        auto *child = new Watcher(&window);
        window.setGeometry(100, 120, 300, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The first show is a real one and counts. This 1 is the baseline that the flag changes
        // below must leave as it is.
        QCOMPARE(child->shown, 1);

        WindowRecreation::setFlags(window, Qt::Tool | Qt::FramelessWindowHint);
        QCOMPARE(window.windowFlags(), Qt::Tool | Qt::FramelessWindowHint);
        QVERIFY(window.isVisible());
        QCOMPARE(window.geometry(), QRect(100, 120, 300, 200));
        // Qt takes it from a tool window; this one still counts for quitting.
        QVERIFY(window.testAttribute(Qt::WA_QuitOnClose));
        // Neither count has moved: the hide and show that come with new flags were both filtered
        // out.
        QCOMPARE(child->hidden, 0);
        QCOMPARE(child->shown, 1);

        // On top and back: the same window, never hidden.
        QWindow *handle = window.windowHandle();
        // Only the stay-on-top hint differs from the current flags, so the native window can be
        // kept. Both the widget's flags and those of the native window have to carry the hint.
        WindowRecreation::setFlags(window, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        QVERIFY(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(handle->flags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(window.windowHandle(), handle);

        // From a tool window back to a normal one, which changes the window type and not just a
        // hint. The quit attribute must survive this direction too.
        WindowRecreation::setFlags(window, Qt::Window);
        QVERIFY(window.testAttribute(Qt::WA_QuitOnClose));
        QCOMPARE(child->hidden, 0);

        // A hide of the user's own still counts.
        window.hide();
        // Ordinary hides and shows count again after the flag changes, so the filter does not stay
        // switched on. The second show makes 2 with the first one.
        QCOMPARE(child->hidden, 1);
        window.show();
        QCOMPARE(child->shown, 2);
    }

    void aWindowThatNeverCountedForQuittingStaysSo()
    {
        QWidget window;
        window.setAttribute(Qt::WA_QuitOnClose, false);
        WindowRecreation::setFlags(window, Qt::Tool);
        // The way back to a normal window is where a careless restore would turn the attribute on.
        // It must keep the value that the window had, here false.
        WindowRecreation::setFlags(window, Qt::Window);
        QVERIFY(!window.testAttribute(Qt::WA_QuitOnClose));
        // The window was never shown, so changing its flags must not bring it up either.
        QVERIFY(!window.isVisible());
    }
};

QTEST_MAIN(TestWindowRecreation)
#include "tst_windowrecreation.moc"
