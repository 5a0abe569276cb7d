#include "MonitorFixture.h"
#include "views/app/WindowScene.h"
#include "views/app/ui/WindowRegistry.h"
#include "views/monitor/ui/ComparisonView.h"
#include "views/monitor/ui/MonitorWindowMode.h"
#include "views/theme/TerminalPalette.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

bool compactShape(const QWidget *window)
{
    const Qt::WindowFlags flags = window->windowFlags();
    return (flags & Qt::WindowType_Mask) == Qt::Tool && flags.testFlag(Qt::FramelessWindowHint);
}

// The monitor window on a real display, as the registry makes it.
struct Monitor : MonitorFixture
{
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

    ~Monitor() { delete registry.window(QStringLiteral("monitor")); }

    QWidget *window() const { return registry.window(QStringLiteral("monitor")); }
    ComparisonView *view() const { return window()->findChild<ComparisonView *>(); }

    bool open()
    {
        registry.open(QStringLiteral("monitor"));
        return QTest::qWaitForWindowExposed(window()) && QTest::qWaitFor([this] { return view()->windowMode(); });
    }

    bool setCompact(bool compact)
    {
        view()->state().setCompact(compact);
        return QTest::qWaitFor([this, compact] {
            return compactShape(window()) == compact && window()->isVisible()
                && (!compact || window()->width() <= 400);
        });
    }

    QRect available() const { return window()->screen()->availableGeometry(); }

    WindowRegistry registry;
};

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
        QCOMPARE(m.window()->minimumSize(), QSize(820, 650));
        QVERIFY(m.setCompact(true));
        QVERIFY(m.window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(!m.window()->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        QTRY_COMPARE(m.window()->geometry(), QRect(m.available().topLeft() + QPoint(16, 16), QSize(320, 190)));
        QCOMPARE(m.window()->minimumSize(), QSize(280, 140));
        m.view()->state().setShowsCharts(false);
        QTRY_COMPARE(m.window()->minimumSize(), QSize(280, 56));
        QTRY_COMPARE(m.window()->height(), 86);

        // The pin: on top or not, the frame stays.
        const QRect frame = m.window()->geometry();
        m.view()->state().setPinned(false);
        QTRY_VERIFY(!m.window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(compactShape(m.window()));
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
        QTRY_COMPARE(m.window()->geometry(), QRect(topLeft, QSize(360, 2 * 180 + 30)));
    }

    void leavingRestoresTheFullFrameAndTheCornerIsRemembered()
    {
        Monitor m(1);
        QVERIFY(m.open());
        const QRect full(m.available().topLeft() + QPoint(60, 50), QSize(1000, 700));
        m.window()->setGeometry(full);
        QTRY_COMPARE(m.view()->windowMode()->fullFrame(), std::optional(full));
        QVERIFY(m.setCompact(true));
        // Moved while compact: the next compact mode starts there.
        const QPoint moved = m.available().topLeft() + QPoint(500, 300);
        m.window()->move(moved);
        QTRY_VERIFY(m.f.preferences->text(QStringLiteral("monitor.compact.origin")).has_value());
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
        QTRY_VERIFY(!closed);
        QVERIFY(m.open());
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
        m.view()->state().setCompact(true);
        QTRY_VERIFY(compactShape(m.window()));
        QVERIFY(!m.window()->isFullScreen());
        QTRY_COMPARE(m.window()->width(), 320);
    }

    void theApplicationRunsOnWithOnlyTheCompactMonitor()
    {
        Monitor m(1);
        QWidget main;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QVERIFY(m.open());
        QVERIFY(m.setCompact(true));
        // Inside the event loop: closing the last normal window posts a quit after announcing it,
        // unless something keeps the application running. An exit posted after that quit tells
        // which came first.
        const auto later = [](std::function<void()> step) {
            QMetaObject::invokeMethod(qApp, std::move(step), Qt::QueuedConnection);
        };
        const auto announced = connect(qApp, &QGuiApplication::lastWindowClosed, [later] {
            later([later] { later([] { QCoreApplication::exit(7); }); });
        });
        QTimer::singleShot(0, &main, [&main] { main.close(); });
        const int status = QApplication::exec();
        disconnect(announced);
        QCOMPARE(status, 7);
        QVERIFY(m.window()->isVisible());
    }
};

QTEST_MAIN(TestMonitorWindow)
#include "tst_monitorwindow.moc"
