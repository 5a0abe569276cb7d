#include "AppFixture.h"
#include "ServerFrames.h"
#include "views/window/ui/WindowOnScreen.h"

#include <QDialog>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <memory>

// Run on a virtual X display where no window manager runs (tests/support/on-desktop with "none"):
// nothing frames a window or moves it, and the whole screen is free. The frame is none, and known
// at once.

namespace {

QRect screenArea()
{
    return QGuiApplication::primaryScreen()->geometry();
}

QString shownAgainst(const QWidget &window)
{
    return ServerFrames::shownAgainst(window, screenArea());
}

} // namespace

class TestWindowsWithoutAManager : public QObject
{
    Q_OBJECT

private slots:
    // Larger than the screen by its own sizes, it takes the whole screen: no room is kept for a
    // frame that never comes.
    void theMainWindowTakesTheWholeScreen()
    {
        AppFixture fixture;
        QWidget *window = fixture.app->windows().open(QStringLiteral("market"));
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTRY_VERIFY2(ServerFrames::shownFrame(*window) == screenArea(), qPrintable(shownAgainst(*window)));
        QCOMPARE(window->frameGeometry(), screenArea());
    }

    void aWindowShownPartlyOffTheScreenIsMovedInside_data()
    {
        QTest::addColumn<bool>("dialog");
        QTest::newRow("window sized to its screen") << false;
        QTest::newRow("dialog") << true;
    }

    void aWindowShownPartlyOffTheScreenIsMovedInside()
    {
        QFETCH(bool, dialog);
        AppFixture fixture;
        std::unique_ptr<QWidget> window = dialog ? std::make_unique<QDialog>() : std::make_unique<QWidget>();
        if (dialog)
            window->resize(700, 400);
        else
            WindowOnScreen::resizeWithin(*window, QSize(700, 400));
        window->move(600, 350);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QTRY_VERIFY2(screenArea().contains(ServerFrames::shownFrame(*window).value_or(QRect())),
                     qPrintable(shownAgainst(*window)));
        QCOMPARE(window->size(), QSize(700, 400));
    }
};

QTEST_MAIN(TestWindowsWithoutAManager)
#include "tst_windowswithoutamanager.moc"
