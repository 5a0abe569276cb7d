#include "AppFixture.h"
#include "ServerFrames.h"
#include "views/instrument/ui/RelatedInstrumentsButton.h"
#include "views/instrument/ui/RelatedInstrumentsEditor.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>

// Run on a virtual X display of two monitors side by side at a device pixel ratio of 2
// (tests/support/on-desktop), under a window manager that opens new windows on the right one:
// Qt keeps each screen's origin where the X server has it and scales only what lies within it,
// so the right screen begins at 3200, with nothing between 1600 and 3200.

namespace {

QScreen *rightScreen()
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    return screens.size() == 2 ? *std::max_element(screens.cbegin(), screens.cend(), [](QScreen *a, QScreen *b) {
        return a->geometry().x() < b->geometry().x();
    })
                               : nullptr;
}

// Waits for the window manager to frame `window` and for the program to have answered that,
// settled: what it did about it has reached the X server.
bool framed(QWidget &window)
{
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    if (!QTest::qWaitFor([&] { return !window.windowHandle()->frameMargins().isNull(); }))
        return false;
    QTest::qWait(500);
    return true;
}

// Whether every place the screen showed the window at has the first one's corner: resized,
// perhaps, but never moved.
bool neverMoved(const ServerFrames::Places &places)
{
    return !places.all().isEmpty()
        && std::all_of(places.all().cbegin(), places.all().cend(),
                       [&](const QRect &place) { return place.topLeft() == places.all().constFirst().topLeft(); });
}

} // namespace

class TestWindowsOnScaledScreens : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(rightScreen(), "two screens side by side");
        QCOMPARE(rightScreen()->devicePixelRatio(), 2.0);
    }

    // Where the window manager puts the main window, on the right screen, it stays.
    void theMainWindowStaysWhereTheWindowManagerPutIt()
    {
        AppFixture fixture;
        QWidget *window = fixture.app->windows().open(QStringLiteral("market"));
        const ServerFrames::Places places(*window);
        QVERIFY(framed(*window));
        QVERIFY2(rightScreen()->geometry().contains(places.all().value(0)), qPrintable(places.text()));
        QVERIFY2(neverMoved(places), qPrintable(places.text()));
        QCOMPARE(window->screen(), rightScreen());
    }

    // A dialog opens centred on its window, on the right screen, and stays there.
    void aDialogOpensCentredOnItsWindow()
    {
        AppFixture fixture;
        QWidget *window = fixture.app->windows().open(QStringLiteral("market"));
        QVERIFY(framed(*window));
        RelatedInstrumentsButton *related = nullptr;
        QTRY_VERIFY((related = window->findChild<RelatedInstrumentsButton *>()) && related->isVisible());
        QTest::mouseClick(related->control(), Qt::LeftButton);
        QTRY_VERIFY(related->editor());
        RelatedInstrumentsEditor &editor = *related->editor();
        const ServerFrames::Places places(editor);
        QVERIFY(framed(editor));
        QVERIFY2(neverMoved(places), qPrintable(places.text()));
        const QPoint offCentre = ServerFrames::shownFrame(editor).value_or(QRect()).center()
            - ServerFrames::shownFrame(*window).value_or(QRect()).center();
        QVERIFY2(offCentre.manhattanLength() <= 4,
                 qPrintable(places.text() + QStringLiteral(" on ") + ServerFrames::shownAgainst(*window, rightScreen()->geometry())));
    }
};

QTEST_MAIN(TestWindowsOnScaledScreens)
#include "tst_windowsonscaledscreens.moc"
