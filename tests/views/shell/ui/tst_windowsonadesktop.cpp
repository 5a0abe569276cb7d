#include "AppFixture.h"
#include "ScreenRoom.h"
#include "ServerFrames.h"
#include "views/charts/ui/ChartVolumeMenu.h"
#include "views/charts/ui/MASettingsView.h"
#include "views/charts/ui/MainIndicatorMenu.h"
#include "views/instrument/ui/RelatedInstrumentsButton.h"
#include "views/instrument/ui/RelatedInstrumentsEditor.h"
#include "views/market/MarketViewState.h"
#include "views/market/ui/MarketView.h"
#include "views/shell/WindowScene.h"
#include "views/theme/ui/TerminalActionButton.h"

#include <QApplication>
#include <QLayout>
#include <QScreen>
#include <QTest>
#include <QWindow>

// Run on a virtual X display under a window manager that draws title bars and borders, with a
// desktop panel at the top or the bottom of the screen (tests/support/on-desktop): the frame is
// known only once the window manager has framed the mapped window. Each window manager frames
// alike every titled window, but each its own way.

namespace {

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
    // A window that did not fit is corrected once: give it the time to land, and the program the
    // time to learn where it landed (late under load).
    static_cast<void>(QTest::qWaitFor([&] { return primaryRoom().contains(window.frameGeometry()); }));
    QTest::qWait(300);
    static_cast<void>(QTest::qWaitFor([&] { return primaryRoom().contains(window.frameGeometry()); }));
    return true;
}

} // namespace

class TestWindowsOnADesktop : public QObject
{
    Q_OBJECT

private slots:
    // The first window of the run, before any frame is known: this test comes first. Where the
    // window manager tells the frame it will draw before the window is mapped, the first place the
    // screen shows the window at is its last.
    void theMainWindowFitsWhereItIsTheFirstWindow()
    {
        AppFixture fixture;
        QWidget *window = fixture.app->windows().open(QStringLiteral("market"));
        const ServerFrames::Places places(*window);
        QVERIFY(framed(*window));
        if (ServerFrames::managerTellsFramesBeforeMapping())
            QVERIFY2(places.all().size() == 1, qPrintable(places.text()));
        const QRect room = primaryRoom();
        QVERIFY2(room.contains(window->frameGeometry()), qPrintable(frameAgainst(*window, room)));
        const QSize wanted = *WindowScenes::find(QStringLiteral("market"))->defaultSize;
        const QSize wantedFrame = window->frameGeometry().size() + (wanted - contentOf(*window)->size());
        if (wantedFrame.boundedTo(room.size()) != wantedFrame)
            return;
        // Where it fits, it opens at its own size where the window manager placed it, not pushed
        // into a corner (openbox places a first window in the middle of the free area).
        QCOMPARE(contentOf(*window)->size(), wanted);
        if (qEnvironmentVariable("ON_DESKTOP_MANAGER") == QLatin1String("openbox"))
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
        const QRect room = primaryRoom();
        QVERIFY2(room.contains(window->frameGeometry()), qPrintable(frameAgainst(*window, room)));
        const QSize least = window->minimumSize() + (window->frameGeometry().size() - window->size());
        QVERIFY2(least.boundedTo(room.size()) == least, qPrintable(sizeText(least)));
    }

    // The chart's indicator and volume menus, under the tabs where the chart is narrow.
    void theChartMenusAreInReach()
    {
        AppFixture fixture;
        QWidget *window = fixture.app->windows().open(QStringLiteral("market"));
        QVERIFY(framed(*window));
        QVERIFY(window->findChild<MarketView *>()->state().showsOrderBook());
        const QList<QWidget *> menus{window->findChild<MainIndicatorMenu *>(), window->findChild<ChartVolumeMenu *>()};
        for (QWidget *menu : menus) {
            QVERIFY(menu);
            QVERIFY2(inReach(*menu), menu->metaObject()->className());
        }
    }

    // The indicator sheet, the tallest sheet, with the frame of a window of its own.
    void theIndicatorSheetFitsTheWorkArea()
    {
        AppFixture fixture;
        QWidget *window = fixture.app->windows().open(QStringLiteral("market"));
        QVERIFY(framed(*window));
        window->findChild<MarketView *>()->state().setShowMASettings(true);
        MASettingsView *sheet = nullptr;
        QTRY_VERIFY((sheet = window->findChild<MASettingsView *>()) && sheet->isVisible());
        QVERIFY(framed(*sheet));
        const QRect room = primaryRoom();
        QVERIFY2(room.contains(sheet->frameGeometry()), qPrintable(frameAgainst(*sheet, room)));
        QVERIFY(inReach(*sheet->cancelButton()));
        QVERIFY(inReach(*sheet->applyButton()));
    }

    // Opened again and again, each time a new sheet: it lies inside the work area every time,
    // however late the program learns where the window manager put it.
    void theIndicatorSheetOpensInsideTheWorkAreaEveryTime()
    {
        AppFixture fixture;
        QWidget *window = fixture.app->windows().open(QStringLiteral("market"));
        QVERIFY(framed(*window));
        MarketViewState &state = window->findChild<MarketView *>()->state();
        for (int opening = 1; opening <= 12; ++opening) {
            state.setShowMASettings(true);
            MASettingsView *sheet = nullptr;
            QTRY_VERIFY((sheet = window->findChild<MASettingsView *>()) && sheet->isVisible());
            QVERIFY(framed(*sheet));
            const QString where = QStringLiteral("opening %1: ").arg(opening)
                + ServerFrames::shownAgainst(*sheet, primaryRoom());
            QVERIFY2(primaryRoom().contains(ServerFrames::shownFrame(*sheet).value_or(QRect())), qPrintable(where));
            state.setShowMASettings(false);
            QTRY_VERIFY(!window->findChild<MASettingsView *>());
        }
    }

    // The related instruments' editor, a dialog of a fixed size that fits the work area, opened
    // from the quote header: some window managers centre it on the window, title bar or not.
    void theRelatedInstrumentsEditorOpensInsideTheWorkArea()
    {
        AppFixture fixture;
        QWidget *window = fixture.app->windows().open(QStringLiteral("market"));
        QVERIFY(framed(*window));
        RelatedInstrumentsButton *related = nullptr;
        QTRY_VERIFY((related = window->findChild<RelatedInstrumentsButton *>()) && related->isVisible());
        QTest::mouseClick(related->control(), Qt::LeftButton);
        QTRY_VERIFY(related->editor() && related->editor()->isVisible());
        RelatedInstrumentsEditor &editor = *related->editor();
        QVERIFY(framed(editor));
        QVERIFY2(primaryRoom().contains(ServerFrames::shownFrame(editor).value_or(QRect())),
                 qPrintable(ServerFrames::shownAgainst(editor, primaryRoom())));
        QVERIFY(inReach(*editor.doneButton()));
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
        const QRect room = primaryRoom();
        const auto against = [&] { return QDebug::toString(window->geometry()) + " in " + QDebug::toString(room); };
        QTRY_VERIFY2(room.contains(window->geometry()), qPrintable(against()));
        QTest::qWait(300);
        // Under load the program learns where the window manager put the window some time after
        // the fact, in steps: what counts is where it settles.
        QTRY_VERIFY2(room.contains(window->geometry()), qPrintable(against()));
    }
};

QTEST_MAIN(TestWindowsOnADesktop)
#include "tst_windowsonadesktop.moc"
