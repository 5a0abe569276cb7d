/*
 * Drives the monitor window as the registry makes it, on a real display, through its full and
 * compact modes. A test opens it, switches the mode through the view's state and waits until the
 * window's flags, visibility and size have followed, since these change over several turns of the
 * event loop. Edge drags, scroll bar clicks and closing go through real Qt events, so what is
 * checked is what lies on top at a point and whether the application would quit. Fake services
 * record the loads asked for, which shows whether charts survive a switch or are built again.
 */
#include "IntradayBuilders.h"
#include "MonitorFixture.h"
#include "stores/monitor/ComparisonChartStore.h"
#include "views/monitor/ui/CompactMonitorTile.h"
#include "views/monitor/ui/CompactMonitorView.h"
#include "views/monitor/ui/ComparisonView.h"
#include "views/monitor/ui/LazyGrid.h"
#include "views/monitor/ui/MonitorFullView.h"
#include "views/monitor/ui/MonitorWindowMode.h"
#include "views/panel/ui/ComparisonPanel.h"
#include "views/shell/WindowScene.h"
#include "views/shell/ui/WindowRegistry.h"
#include "views/theme/TerminalPalette.h"

#include <QApplication>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {

bool compactShape(const QWidget *window)
{
    const Qt::WindowFlags flags = window->windowFlags();
    // Window types share bits, so the masked type is compared as a whole; a test for single bits
    // could also match a dialog or a popup.
    return (flags & Qt::WindowType_Mask) == Qt::Tool && flags.testFlag(Qt::FramelessWindowHint);
}

// The monitor window on a real display, as the registry makes it.
struct Monitor : MonitorFixture
{
    // The index is the last digit of the symbol, so a count of 8 gives sh600000 to sh600007. More
    // than 10 would make a longer symbol.
    explicit Monitor(int count = 1)
    {
        QStringList symbols;
        for (int i = 0; i < count; ++i)
            symbols << QStringLiteral("sh60000%1").arg(i);
        f.watch(symbols);
        registry.declare(*WindowScenes::find(QStringLiteral("monitor")), [this] {
            return new ComparisonView(f.store, *f.preferences, environment(), fake.services());
        });
    }

    // Runs before the base class goes, so the view is deleted while the store, preferences and
    // services it refers to still exist. Deleting null, when nothing is open, does nothing.
    ~Monitor() { delete registry.window(QStringLiteral("monitor")); }

    QWidget *window() const { return registry.window(QStringLiteral("monitor")); }
    // Only for an open window, as the window is used without a null check.
    ComparisonView *view() const { return window()->findChild<ComparisonView *>(); }

    bool open()
    {
        registry.open(QStringLiteral("monitor"));
        // The view gets its window mode some time after the window is made, and the tests need
        // both.
        return QTest::qWaitForWindowExposed(window()) && QTest::qWaitFor([this] { return view()->windowMode(); });
    }

    bool setCompact(bool compact)
    {
        view()->state().setCompact(compact);
        // Changing a window's flags hides it in Qt, so the shape alone is not enough: it must be
        // visible again. The window is looked up afresh at each try. The compact width comes last;
        // 400 lies between the panel's first 320 and the full window's least 820.
        return QTest::qWaitFor([this, compact] {
            return compactShape(window()) == compact && window()->isVisible()
                && (!compact || window()->width() <= 400);
        });
    }

    QRect available() const { return window()->screen()->availableGeometry(); }

    CompactMonitorTile *tile(const QString &symbol) const
    {
        // The cast is unchecked, and the compact view has to exist, so this is for compact mode
        // only.
        return static_cast<CompactMonitorTile *>(view()->compactView()->grid()->cell(symbol));
    }

    // The latest minute load asked for the symbol.
    const FakeMarketServices::Call<IntradaySeries> &minuteLoad(const QString &symbol) const
    {
        // Searched from the newest call backwards. The result is dereferenced without a check, so
        // the symbol must have been asked for at least once.
        return *std::find_if(fake.intradayCalls.crbegin(), fake.intradayCalls.crend(),
                             [&](const auto &call) { return call.instrument.symbol == symbol; });
    }

    WindowRegistry registry;
};

// Closes `window` inside the application's event loop, as the user would; true when that asks
// the application to quit.
bool closingQuits(QWidget &window)
{
    struct QuitSeen : QObject
    {
        bool seen = false;
        bool eventFilter(QObject *, QEvent *event) override
        {
            // A filter on the application sees the events of all its objects. It remembers Quit
            // once seen and returns false, so the event still takes effect.
            seen = seen || event->type() == QEvent::Quit;
            return false;
        }
    } quit;
    qApp->installEventFilter(&quit);
    // Posted behind whatever the close posts; idle once the loop is left.
    const auto running = std::make_shared<bool>(true);
    // Queues a step behind the events already posted. The flag is held by shared pointer because a
    // step may still be queued after this function has returned; it then finds false and does
    // nothing, instead of ending a later event loop.
    const auto later = [running](std::function<void()> step) {
        QMetaObject::invokeMethod(qApp, [running, step] { if (*running) step(); }, Qt::QueuedConnection);
    };
    // A timer of zero fires only once exec() is running, so the close happens inside the loop. Two
    // queued steps follow before exit(): the first waits for what the close posted, the second for
    // what that posted in turn.
    QTimer::singleShot(0, &window, [&window, later] {
        window.close();
        later([later] { later([] { QCoreApplication::exit(); }); });
    });
    // Ends either by the Quit event or by the exit() above; only the filter can tell which.
    QApplication::exec();
    *running = false;
    return quit.seen;
}

// Presses what lies under `at` (window coordinates), drags it by `by` and lets go, as the
// pointer would; the widget pressed, if any.
QWidget *dragAt(QWidget &window, QPoint at, QPoint by)
{
    // Asks for the topmost widget at the point, so a grip lying over the grid, or a bar lying over
    // a grip, is found as the pointer would find it.
    QWidget *under = QApplication::widgetAt(window.mapToGlobal(at));
    if (!under)
        return nullptr;
    const QPoint press = under->mapFrom(&window, at);
    QTest::mousePress(under, Qt::LeftButton, {}, press);
    // Built by hand so that it carries the held left button, which a drag depends on. With an
    // empty `by` the whole sequence is a plain click.
    QMouseEvent move(QEvent::MouseMove, QPointF(press + by), QPointF(under->mapToGlobal(press + by)), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(under, &move);
    QTest::mouseRelease(under, Qt::LeftButton, {}, press + by);
    return under;
}

// Where the bar's arrow that scrolls down is drawn.
QRect downArrow(const QScrollBar &bar)
{
    // Filled field by field because the scroll bar's own function for this is protected. The style
    // needs the range, value and steps to place the parts.
    QStyleOptionSlider option;
    option.initFrom(&bar);
    option.orientation = bar.orientation();
    option.minimum = bar.minimum();
    option.maximum = bar.maximum();
    option.sliderPosition = bar.sliderPosition();
    option.sliderValue = bar.value();
    option.singleStep = bar.singleStep();
    option.pageStep = bar.pageStep();
    // In the bar's own coordinates; callers map it to the window or the screen.
    return bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarAddLine, &bar);
}

} // namespace

class TestMonitorWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setPalette(terminalPalette()); }

    void compactIsAFramelessPanelOnTopWhilePinned()
    {
        Monitor m(2);
        QVERIFY(m.open());
        QVERIFY(!compactShape(m.window()));
        QVERIFY(m.window()->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        // The least size belongs to the mode and is replaced at the switch: 820 by 650 here, 280
        // by 140 when compact.
        QCOMPARE(m.window()->minimumSize(), QSize(820, 650));
        QVERIFY(m.setCompact(true));
        QVERIFY(m.window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(!m.window()->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        // With no remembered corner the panel opens 16 pixels in from the top left of the usable
        // screen. Tiles are square and two share the width, so 320 gives a row of 160, and with
        // the 30 above the grid the height is 190.
        QTRY_COMPARE(m.window()->geometry(), QRect(m.available().topLeft() + QPoint(16, 16), QSize(320, 190)));
        QCOMPARE(m.window()->minimumSize(), QSize(280, 140));
        m.view()->state().setShowsCharts(false);
        QTRY_COMPARE(m.window()->minimumSize(), QSize(280, 56));
        // Without charts the rows are lower, and the panel shrinks at once to its new height.
        QTRY_COMPARE(m.window()->height(), 86);

        // The pin: on top or not, the frame stays.
        const QRect frame = m.window()->geometry();
        m.view()->state().setPinned(false);
        QTRY_VERIFY(!m.window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(compactShape(m.window()));
        // A changed flag makes Qt set up the window again, which could move it; the frame has to
        // come through unchanged.
        QCOMPARE(m.window()->geometry(), frame);
    }

    void aChangedListKeepsTheWidthAndTopEdge()
    {
        Monitor m(1);
        QVERIFY(m.open());
        QVERIFY(m.setCompact(true));
        const QPoint topLeft = m.available().topLeft() + QPoint(200, 100);
        m.window()->setGeometry(QRect(topLeft, QSize(360, 210)));
        m.f.watch({"sh600000", "sh600001", "sh600002", "sh600003"});
        // Four symbols fill two rows of tiles, each half of 360 high: 2 * 180 + 30 = 390. The
        // panel grows downwards only.
        QTRY_COMPARE(m.window()->geometry(), QRect(topLeft, QSize(360, 2 * 180 + 30)));
    }

    void leavingRestoresTheFullFrameAndTheCornerIsRemembered()
    {
        Monitor m(1);
        QVERIFY(m.open());
        const QRect full(m.available().topLeft() + QPoint(60, 50), QSize(1000, 700));
        m.window()->setGeometry(full);
        // The mode has to have noted this frame before the switch, since that is the one it
        // returns to.
        QTRY_COMPARE(m.view()->windowMode()->fullFrame(), std::optional(full));
        QVERIFY(m.setCompact(true));
        // Moved while compact: the next compact mode starts there.
        const QPoint moved = m.available().topLeft() + QPoint(500, 300);
        m.window()->move(moved);
        QTRY_VERIFY(m.f.preferences->text(QStringLiteral("monitor.compact.origin")).has_value());
        // What is stored is the lower left corner: the y written is the top plus the panel's
        // height of 190. The text has the form {x, y}.
        QCOMPARE(*m.f.preferences->text(QStringLiteral("monitor.compact.origin")),
                 QStringLiteral("{%1, %2}").arg(moved.x()).arg(moved.y() + 190));
        QVERIFY(m.setCompact(false));
        QTRY_COMPARE(m.window()->geometry(), full);
        QVERIFY(m.setCompact(true));
        QTRY_COMPARE(m.window()->geometry().topLeft(), moved);
    }

    void closingWhileCompactOpensFullAgain()
    {
        Monitor m(1);
        QVERIFY(m.open());
        QVERIFY(m.setCompact(true));
        QPointer<QWidget> closed = m.window();
        closed->close();
        // The pointer clears itself once the window is really deleted, and only then can a new one
        // be opened.
        QTRY_VERIFY(!closed);
        QVERIFY(m.open());
        // The compact flag does not outlive the window. The new one starts full and at 1440 by
        // 900.
        QVERIFY(!m.view()->state().compact());
        QVERIFY(!compactShape(m.window()));
        QCOMPARE(m.window()->size(), QSize(1440, 900));
    }

    void compactInFullScreenLeavesItFirst()
    {
        Monitor m(1);
        QVERIFY(m.open());
        m.window()->showFullScreen();
        QTRY_VERIFY(m.window()->isFullScreen());
        // Set directly while the window still fills the screen; the waits below cover leaving full
        // screen and taking the compact size.
        m.view()->state().setCompact(true);
        QTRY_VERIFY(compactShape(m.window()));
        QVERIFY(!m.window()->isFullScreen());
        QTRY_COMPARE(m.window()->width(), 320);
    }

    void closingWhileCompactBuildsNoFullView()
    {
        Monitor m(1);
        QVERIFY(m.open());
        QVERIFY(m.setCompact(true));
        QPointer<QWidget> closed = m.window();
        ComparisonView *view = m.view();
        const qsizetype history = m.fake.historyCalls.size();
        closed->close();
        // The close only schedules the deletion, so the window and the view pointer are still
        // valid for the next two checks.
        QVERIFY(closed);
        // Compact mode has no full view, and closing must not build one just before the window
        // goes, which would also start history loads.
        QVERIFY(!view->fullView());
        QVERIFY(closed->findChildren<ComparisonPanel *>().isEmpty());
        QTRY_VERIFY(!closed);
        QCOMPARE(m.fake.historyCalls.size(), history);
    }

    void anOriginBeyondAnyScreenOpensThePanelOnIt()
    {
        Monitor m(1);
        // Both numbers are larger than an int can hold, about 2.1 thousand million, so they cannot
        // be used as pixels. Set before opening, as a value left by an earlier run would be.
        m.f.preferences->set(QStringLiteral("monitor.compact.origin"), QStringLiteral("{1e300, 3e9}"));
        QVERIFY(m.open());
        QVERIFY(m.setCompact(true));
        // The panel lands in the top left corner of the usable screen, at its usual size.
        QTRY_COMPARE(m.window()->geometry(), QRect(m.available().topLeft(), QSize(320, 190)));
    }

    void theCompactPanelResizesByItsEdges_data()
    {
        QTest::addColumn<Qt::Edges>("edges");
        QTest::addColumn<Qt::CursorShape>("cursor");
        QTest::addColumn<QPoint>("drag");
        QTest::addColumn<QSize>("size");
        // The drag moves both ways, but a side grip uses one direction only: the width becomes 320
        // + 80 = 400 and the 40 downwards is ignored.
        QTest::newRow("right") << Qt::Edges(Qt::RightEdge) << Qt::SizeHorCursor << QPoint(80, 40) << QSize(400, 190);
        QTest::newRow("bottom") << Qt::Edges(Qt::BottomEdge) << Qt::SizeVerCursor << QPoint(80, 40) << QSize(320, 230);
        QTest::newRow("corner") << (Qt::RightEdge | Qt::BottomEdge) << Qt::SizeFDiagCursor << QPoint(80, 40)
                                << QSize(400, 230);
        // Never below the least compact size.
        QTest::newRow("corner, too small") << (Qt::RightEdge | Qt::BottomEdge) << Qt::SizeFDiagCursor
                                           << QPoint(-200, -200) << QSize(280, 140);
        // Pulling the left edge 30 to the left widens the panel by 30, to 350.
        QTest::newRow("left") << Qt::Edges(Qt::LeftEdge) << Qt::SizeHorCursor << QPoint(-30, 40) << QSize(350, 190);
    }

    // Without a window manager to take the resize, as here, the drag resizes the panel itself.
    void theCompactPanelResizesByItsEdges()
    {
        QFETCH(Qt::Edges, edges);
        QFETCH(Qt::CursorShape, cursor);
        QFETCH(QPoint, drag);
        QFETCH(QSize, size);
        Monitor m(1);
        QVERIFY(m.open());
        QVERIFY(m.setCompact(true));
        QWidget *window = m.window();
        const QRect frame(m.available().topLeft() + QPoint(300, 200), QSize(320, 190));
        window->setGeometry(frame);
        QTRY_COMPARE(window->geometry(), frame);
        // Presses just inside the dragged edges and halfway along the others: (318, 95) for the
        // right, (160, 188) for the bottom, (318, 188) for the corner and (1, 95) for the left of
        // a 320 by 190 panel.
        const QPoint at((edges & Qt::LeftEdge) ? 1 : (edges & Qt::RightEdge) ? frame.width() - 2 : frame.width() / 2,
                        (edges & Qt::BottomEdge) ? frame.height() - 2 : frame.height() / 2);
        QWidget *grip = dragAt(*window, at, drag);
        QVERIFY(grip);
        // The cursor shows which grip was hit, so a press that found the grid instead fails here.
        QCOMPARE(grip->cursor().shape(), cursor);
        QTRY_COMPARE(window->size(), size);
        // The sides not dragged stay.
        QCOMPARE(window->geometry().top(), frame.top());
        // With the left edge dragged the window has to move as well as grow, so that its right
        // side stays put.
        if (edges & Qt::LeftEdge)
            QCOMPARE(window->geometry().right(), frame.right());
        else
            QCOMPARE(window->geometry().left(), frame.left());
        // A longer list keeps the width and the top edge; the height follows the rows again:
        // two of square tiles, half the width high.
        const QPoint topLeft = window->geometry().topLeft();
        m.f.watch({"sh600000", "sh600001", "sh600002"});
        // Three symbols need two rows. After the drag to 400 wide, each is 200 high, so the height
        // is 2 * 200 + 30 = 430, even where the bottom edge had been dragged.
        QTRY_COMPARE(window->geometry(), QRect(topLeft, QSize(size.width(), size.width() + 30)));
    }

    // Once the grid scrolls, its bar takes its clicks; the edges still resize the panel where
    // no bar lies under them.
    void theCompactGridScrollsByItsBarBesideTheEdges()
    {
        Monitor m(8);
        QVERIFY(m.open());
        QVERIFY(m.setCompact(true));
        QWidget *window = m.window();
        // Eight symbols make four rows, but the panel stops at three: 3 * 160 + 30 = 510. The
        // fourth is reached by scrolling.
        QTRY_COMPARE(window->size(), QSize(320, 510));
        QScrollBar *bar = m.view()->compactView()->grid()->verticalScrollBar();
        QTRY_VERIFY(bar->isVisible());
        // The bar ends exactly at the window's right edge, so it lies where the edge grip would
        // be.
        QCOMPARE(bar->mapTo(window, QPoint(bar->width(), 0)).x(), window->width());

        // The arrow's outer corner and the bar's outer column are the bar's, and a click on the
        // arrow scrolls.
        const QRect arrow = downArrow(*bar);
        QVERIFY(!arrow.isEmpty());
        // The two places where a grip could cover the bar: the corner, claimed by the corner grip,
        // and the outermost column, claimed by the right one.
        for (const QPoint at : {arrow.bottomRight() - QPoint(1, 1), QPoint(bar->width() - 1, bar->height() / 2)})
            QTRY_COMPARE(QApplication::widgetAt(bar->mapToGlobal(at)), bar);
        const QPoint click = bar->mapTo(window, arrow.bottomRight() - QPoint(1, 1));
        QCOMPARE(bar->value(), 0);
        QVERIFY(dragAt(*window, click, {}));
        QVERIFY(bar->value() > 0);
        // The click scrolled and did not also resize.
        QCOMPARE(window->size(), QSize(320, 510));

        // The bottom-right corner and the right edge beside the toolbar still resize.
        QWidget *corner = dragAt(*window, QPoint(window->width() - 2, window->height() - 2), QPoint(40, 30));
        QVERIFY(corner);
        QCOMPARE(corner->cursor().shape(), Qt::SizeFDiagCursor);
        // 320 + 40 and 510 + 30: the corner below the bar still belongs to the grip.
        QTRY_COMPARE(window->size(), QSize(360, 540));
        // At y 15 the press is within the 30 pixels above the grid, where no bar reaches.
        QWidget *right = dragAt(*window, QPoint(window->width() - 2, 15), QPoint(20, 0));
        QVERIFY(right);
        QCOMPARE(right->cursor().shape(), Qt::SizeHorCursor);
        QTRY_COMPARE(window->size(), QSize(380, 540));
    }

    void theMonitorCountsForQuittingInBothModes_data()
    {
        QTest::addColumn<bool>("compact");
        QTest::addColumn<bool>("closingMonitor");
        QTest::addColumn<bool>("quits");
        // Every row has been compact once; "compact" is the mode at the closing.
        QTest::newRow("main window closed, monitor compact") << true << false << false;
        QTest::newRow("main window closed, monitor back from compact") << false << false << false;
        // With the main window gone, the monitor is the last one open, and closing it has to quit
        // even though it is a tool window then.
        QTest::newRow("compact monitor closed after the main window") << true << true << true;
        QTest::newRow("monitor back from compact closed after the main window") << false << true << true;
    }

    void theMonitorCountsForQuittingInBothModes()
    {
        QFETCH(bool, compact);
        QFETCH(bool, closingMonitor);
        QFETCH(bool, quits);
        Monitor m(1);
        // A plain window in the place of the main one; it only has to be a second window that
        // counts for quitting.
        QWidget main;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QVERIFY(m.open());
        QVERIFY(m.setCompact(true));
        if (!compact)
            QVERIFY(m.setCompact(false));
        // Qt clears this attribute by default for tool windows, so it has to be set again for the
        // compact panel and still be set after the return to full.
        QVERIFY(m.window()->testAttribute(Qt::WA_QuitOnClose));
        if (closingMonitor)
            main.close();
        QPointer<QWidget> monitor = m.window();
        // The window closed inside the loop is the one whose effect is measured; when that is the
        // monitor, the main window was closed above.
        QCOMPARE(closingQuits(closingMonitor ? *monitor : main), quits);
        if (!closingMonitor)
            QVERIFY(monitor->isVisible());
    }

    void switchingTheModeOrThePinKeepsTheShownCharts()
    {
        Monitor m(2);
        QVERIFY(m.open());
        // Each tile loads its minutes once (the full panels show day candles): the window made
        // anew for the panel restarts nothing.
        const qsizetype before = m.fake.intradayCalls.size();
        QVERIFY(m.setCompact(true));
        QTRY_COMPARE(m.window()->width(), 320);
        FakeMarketServices::settle();
        // One load for each of the two tiles. A window built again during the switch would have
        // asked a second time.
        QCOMPARE(m.fake.intradayCalls.size() - before, 2);
        CompactMonitorTile *tile = m.tile(QStringLiteral("sh600000"));
        QVERIFY(tile->isVisible());
        // Answers the waiting load with a day of a single minute, so the chart holds something
        // that would be lost if the tile were made anew.
        m.minuteLoad(QStringLiteral("sh600000")).reply->resume(dayOf("2024-05-08", {minuteAt("09:30", 10)}));
        QTRY_VERIFY(tile->chart().intraday().has_value() && tile->chart().intraday()->day == "2024-05-08");

        // The pin only moves the window to its level.
        QPointer<QWidget> window = m.window();
        const QRect frame = window->geometry();
        m.view()->state().setPinned(false);
        QTRY_VERIFY(!window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        FakeMarketServices::settle();
        QVERIFY(tile->chart().intraday().has_value());
        QCOMPARE(m.fake.intradayCalls.size() - before, 2);
        QCOMPARE(window->geometry(), frame);
        // The same tile object, with its data and no further load: only the window's level
        // changed.
        QCOMPARE(m.tile(QStringLiteral("sh600000")), tile);

        // Back to full: each new panel loads once.
        const qsizetype history = m.fake.historyCalls.size();
        QVERIFY(m.setCompact(false));
        // setCompact() checks no width on the way back, so the full size is awaited here before
        // loads are counted.
        QTRY_VERIFY(m.window()->width() > 400);
        FakeMarketServices::settle();
        // The full panels were not kept while compact, so both are new and each loads its history
        // once.
        QCOMPARE(m.fake.historyCalls.size() - history, 2);
    }
};

QTEST_MAIN(TestMonitorWindow)
#include "tst_monitorwindow.moc"
