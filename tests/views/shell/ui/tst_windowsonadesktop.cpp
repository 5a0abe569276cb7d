#include "AppFixture.h"
#include "ScreenRoom.h"
#include "views/shell/WindowScene.h"

#include <QApplication>
#include <QLayout>
#include <QScreen>
#include <QTest>
#include <QWindow>

// Run on a virtual X display under a window manager that draws title bars and borders, with a
// desktop panel at the top or the bottom of the screen (tests/support/on-desktop): the frame is
// known only once the window manager has framed the mapped window.

namespace {

QRect workArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

QWidget *contentOf(QWidget &window)
{
    return window.layout()->itemAt(0)->widget();
}

// Waits for the window manager to frame `window` and for the program to have answered that.
bool framed(QWidget &window)
{
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    if (!QTest::qWaitFor([&] { return !window.windowHandle()->frameMargins().isNull(); }))
        return false;
    // A window that did not fit is corrected once: give it the time to land.
    static_cast<void>(QTest::qWaitFor([&] { return workArea().contains(window.frameGeometry()); }));
    QTest::qWait(300);
    return true;
}

QString sizeText(const QSize &size)
{
    return QStringLiteral("%1 × %2").arg(size.width()).arg(size.height());
}

} // namespace

class TestWindowsOnADesktop : public QObject
{
    Q_OBJECT

private slots:
    // The first window of the run, before any frame is known: this test comes first.
    void theMainWindowFitsWhereItIsTheFirstWindow()
    {
        AppFixture fixture;
        QWidget *window = fixture.app->windows().open(QStringLiteral("market"));
        QVERIFY(framed(*window));
        const QRect room = workArea();
        QVERIFY2(room.contains(window->frameGeometry()), qPrintable(frameAgainst(*window, room)));
        const QSize wanted = *WindowScenes::find(QStringLiteral("market"))->defaultSize;
        const QSize wantedFrame = window->frameGeometry().size() + (wanted - contentOf(*window)->size());
        if (wantedFrame.boundedTo(room.size()) != wantedFrame)
            return;
        // Where it fits, it opens at its own size where the window manager placed it (in the middle
        // of the free area), not pushed into a corner.
        QCOMPARE(contentOf(*window)->size(), wanted);
        QVERIFY2(window->frameGeometry().topLeft() != room.topLeft(), qPrintable(frameAgainst(*window, room)));
    }

    void everyWindowOpensInsideTheWorkArea_data()
    {
        QTest::addColumn<QString>("id");
        for (const WindowScene &scene : WindowScenes::all())
            QTest::newRow(qPrintable(scene.id)) << scene.id;
    }

    // The title bar stays off the panel, the footer above a panel at the bottom, and the window
    // can never be made too large for the screen.
    void everyWindowOpensInsideTheWorkArea()
    {
        QFETCH(QString, id);
        AppFixture fixture;
        // A window opened after another one, as the user opens them.
        if (id != QLatin1String("market"))
            QVERIFY(framed(*fixture.app->windows().open(QStringLiteral("market"))));
        QWidget *window = fixture.app->windows().open(id);
        QVERIFY(framed(*window));
        const QRect room = workArea();
        QVERIFY2(room.contains(window->frameGeometry()), qPrintable(frameAgainst(*window, room)));
        const QSize least = window->minimumSize() + (window->frameGeometry().size() - window->size());
        QVERIFY2(least.boundedTo(room.size()) == least, qPrintable(sizeText(least)));
    }

    // Maximised, the window manager draws a smaller frame, which Qt learns late: the window's own
    // area is what must stay on the screen.
    void aMaximisedWindowKeepsItsFooterOnTheScreen()
    {
        AppFixture fixture;
        QWidget *window = fixture.app->windows().open(QStringLiteral("market"));
        QVERIFY(framed(*window));
        window->showMaximized();
        QTRY_VERIFY(window->isMaximized());
        const QRect room = workArea();
        const auto against = [&] { return QDebug::toString(window->geometry()) + " in " + QDebug::toString(room); };
        QTRY_VERIFY2(room.contains(window->geometry()), qPrintable(against()));
        QTest::qWait(300);
        QVERIFY2(room.contains(window->geometry()), qPrintable(against()));
    }
};

QTEST_MAIN(TestWindowsOnADesktop)
#include "tst_windowsonadesktop.moc"
