#include "AppFixture.h"
#include "ScreenRoom.h"
#include "ServerFrames.h"
#include "views/browse/ui/QuickContractSearch.h"
#include "views/browse/ui/QuickSearchLauncher.h"
#include "views/charts/ui/ChartVolumeMenu.h"
#include "views/charts/ui/MASettingsView.h"
#include "views/charts/ui/MainIndicatorMenu.h"
#include "views/instrument/ui/RelatedInstrumentsButton.h"
#include "views/instrument/ui/RelatedInstrumentsEditor.h"
#include "views/market/MarketViewState.h"
#include "views/market/ui/MarketView.h"
#include "views/shell/WindowScene.h"
#include "views/theme/ui/TerminalActionButton.h"
#include "views/theme/ui/X11Desktop.h"

#include <QApplication>
#include <QDialog>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <memory>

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
    if (!QTest::qWaitFor([&] { return ServerFrames::shownFrame(window).has_value(); }))
        return false;
    // A window that did not fit is corrected once: give it the time to land, and the program the
    // time to learn where it landed (late under load).
    static_cast<void>(QTest::qWaitFor([&] { return ServerFrames::shownInside(window, primaryRoom()); }));
    QTest::qWait(300);
    static_cast<void>(QTest::qWaitFor([&] { return ServerFrames::shownInside(window, primaryRoom()); }));
    return true;
}

// Whether the screen showed the window inside `room` from the first place on, and there only.
bool insideFromTheFirst(const ServerFrames::Places &places, const QRect &room)
{
    return places.all().size() == 1 && room.contains(places.all().constFirst());
}

// The places a dialog of `parent` was shown at, for a failure message.
QString placesAgainst(int opening, const ServerFrames::Places &places, const QWidget &parent)
{
    return QStringLiteral("opening %1: ").arg(opening) + places.text() + QStringLiteral(" in ")
        + QDebug::toString(primaryRoom()) + QStringLiteral(" from ") + QDebug::toString(parent.frameGeometry());
}

// How often a dialog is opened in a row: a place that depends on timing shows within that many.
constexpr int openings = 20;

} // namespace

class TestWindowsOnADesktop : public QObject
{
    Q_OBJECT

private slots:
    // The first window of the run, before any frame is known: this test comes first. Where the
    // window manager tells the frame it will draw before the window is mapped, and has told it by
    // the time the window is sized, the first place the screen shows the window at is its last;
    // where it announces that it tells and never does (fluxbox), the window opens all the same,
    // nothing waiting on the answer, and fits once framed. The questions asked of the X server on
    // the way are few.
    void theMainWindowFitsWhereItIsTheFirstWindow()
    {
        const int repliesBefore = X11Desktop::repliesRead();
        AppFixture fixture;
        // The application's start, during which the window manager's answer comes in.
        QWidget probe;
        const bool answered = QTest::qWaitFor([&] { return X11Desktop::answeredFrame(probe).has_value(); }, 1000);
        QCOMPARE(answered, qEnvironmentVariable("ON_DESKTOP_MANAGER") != QLatin1String("fluxbox"));
        QWidget *window = fixture.app->windows().open(QStringLiteral("market"));
        const int replies = X11Desktop::repliesRead() - repliesBefore;
        const ServerFrames::Places places(*window);
        QVERIFY(framed(*window));
        QVERIFY2(replies <= 12, qPrintable(QString::number(replies)));
        if (answered)
            QVERIFY2(places.all().size() == 1, qPrintable(places.text()));
        const QRect room = primaryRoom();
        QVERIFY2(ServerFrames::shownInside(*window, room), qPrintable(ServerFrames::shownAgainst(*window, room)));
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

    // A window opened once the first is framed asks the X server little: what it must know of the
    // window manager is known already, and the place of the window is asked once it is framed.
    void aLaterWindowAsksTheServerLittle()
    {
        AppFixture fixture;
        QVERIFY(framed(*fixture.app->windows().open(QStringLiteral("market"))));
        const int repliesBefore = X11Desktop::repliesRead();
        QWidget &groups = *fixture.app->windows().open(QStringLiteral("groups"));
        // Waited for without asking the X server, which would count.
        QVERIFY(QTest::qWaitForWindowExposed(&groups));
        QTRY_VERIFY(!groups.windowHandle()->frameMargins().isNull());
        QTest::qWait(300);
        const int replies = X11Desktop::repliesRead() - repliesBefore;
        QVERIFY(framed(groups));
        // The frame each time the window manager sets it (twice under fluxbox), and where the
        // window is (two replies asked together) once it is framed.
        QVERIFY2(replies <= 6, qPrintable(QString::number(replies)));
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
        QVERIFY2(ServerFrames::shownInside(*window, room), qPrintable(ServerFrames::shownAgainst(*window, room)));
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
        QVERIFY2(ServerFrames::shownInside(*sheet, room), qPrintable(ServerFrames::shownAgainst(*sheet, room)));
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

    void aDialogOpensInsideTheWorkArea_data()
    {
        QTest::addColumn<std::function<QWidget *(QWidget &)>>("open");
        QTest::addColumn<std::function<QWidget *(QWidget &)>>("reachable");
        // Opened from the quote header.
        QTest::newRow("related instruments editor") << std::function([](QWidget &window) -> QWidget * {
            RelatedInstrumentsButton *related = window.findChild<RelatedInstrumentsButton *>();
            if (!related || !QTest::qWaitFor([&] { return related->isVisible(); }))
                return nullptr;
            QTest::mouseClick(related->control(), Qt::LeftButton);
            return related->editor();
        }) << std::function([](QWidget &editor) -> QWidget * {
            return static_cast<RelatedInstrumentsEditor &>(editor).doneButton();
        });
        QTest::newRow("quick search") << std::function([](QWidget &window) -> QWidget * {
            QuickSearchLauncher *launcher = window.findChild<QuickSearchLauncher *>();
            if (!launcher)
                return nullptr;
            launcher->open(QStringLiteral("6"));
            return launcher->sheet();
        }) << std::function([](QWidget &search) -> QWidget * { return search.findChild<QLineEdit *>(); });
    }

    // A dialog of a fixed size that fits the work area, opened from the main window again and
    // again, each time a new one: the screen shows it inside from the first, title bar and all,
    // and it stays there.
    void aDialogOpensInsideTheWorkArea()
    {
        QFETCH(std::function<QWidget *(QWidget &)>, open);
        QFETCH(std::function<QWidget *(QWidget &)>, reachable);
        AppFixture fixture;
        QWidget *window = fixture.app->windows().open(QStringLiteral("market"));
        QVERIFY(framed(*window));
        for (int opening = 1; opening <= openings; ++opening) {
            const QPointer<QWidget> dialog = open(*window);
            QVERIFY(dialog);
            const ServerFrames::Places places(*dialog);
            QVERIFY(framed(*dialog));
            QVERIFY2(insideFromTheFirst(places, primaryRoom()), qPrintable(placesAgainst(opening, places, *window)));
            QVERIFY(inReach(*reachable(*dialog)));
            dialog->close();
            QTRY_VERIFY(!dialog);
        }
    }

    void aDialogFromAWindowAtTheTopStaysInside_data()
    {
        QTest::addColumn<bool>("messageBox");
        QTest::addColumn<bool>("atOnce");
        QTest::newRow("dialog of a fixed size") << false << false;
        QTest::newRow("message box") << true << false;
        QTest::newRow("message box shown again at once") << true << true;
    }

    // Centred on a small window at the top of the work area, a dialog would reach above it: it
    // opens kept inside, title bar and all, from the first place the screen shows it at, at
    // every showing; also when shown again as soon as it is off the screen, while the window
    // manager still takes its frame down.
    void aDialogFromAWindowAtTheTopStaysInside()
    {
        QFETCH(bool, messageBox);
        QFETCH(bool, atOnce);
        if (atOnce && qEnvironmentVariable("ON_DESKTOP_MANAGER") == QLatin1String("icewm"))
            QSKIP("IceWM leaves a window mapped again before it has let go of it off the screen");
        AppFixture fixture;
        QWidget window;
        window.resize(300, 120);
        window.move(primaryRoom().topLeft());
        window.show();
        QVERIFY(framed(window));
        std::unique_ptr<QDialog> dialog;
        if (messageBox) {
            const QString lines = QStringLiteral("无法保存设置。\n").repeated(18);
            dialog = std::make_unique<QMessageBox>(QMessageBox::Warning, QStringLiteral("设置"), lines, QMessageBox::Ok, &window);
        } else {
            dialog = std::make_unique<QDialog>(&window);
            dialog->setFixedSize(600, 420);
        }
        for (int opening = 1; opening <= openings; ++opening) {
            const ServerFrames::Places places(*dialog);
            dialog->show();
            QVERIFY(framed(*dialog));
            QVERIFY2(insideFromTheFirst(places, primaryRoom()), qPrintable(placesAgainst(opening, places, window)));
            dialog->hide();
            QTRY_VERIFY(!ServerFrames::shownFrame(*dialog));
            if (!atOnce)
                QTest::qWait(300);
        }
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
