/*
 * Drives the whole application through its windows, menus, shortcuts and mouse, with the services
 * behind it replaced by fakes that answer only when a test tells them to. A test builds an
 * AppFixture, launches it, finds widgets from the market window down and compares them with the
 * fixture's stores, log and call counts. Launch alone already starts a catalog load and one quotes
 * call, so the expected counts include these. Tests that press keys first wait for the window to
 * be active and answer the waiting chart loads. The helpers at the top use QVERIFY and QCOMPARE,
 * which leave only the helper, so callers look at currentTestFailed() when later steps depend on
 * it.
 */
#include "AppFixture.h"
#include "CandleReadout.h"
#include "DeliveredClick.h"
#include "HoverToolTip.h"
#include "PointerGesture.h"
#include "views/market/MarketViewState.h"
#include "views/shell/ui/AppCommands.h"
#include "views/market/ui/MarketFooter.h"
#include "views/market/ui/MarketEmptyState.h"
#include "views/market/ui/MarketView.h"
#include "views/market/ui/WatchList.h"
#include "views/market/ui/WatchListSidebar.h"
#include "views/browse/ui/QuickContractSearch.h"
#include "views/browse/ui/QuickSearchLauncher.h"
#include "views/charts/ui/MASettingsView.h"
#include "views/groups/ui/GroupSearchPanel.h"
#include "views/groups/ui/GroupSwitcher.h"
#include "views/market/ui/DetailChartColumn.h"
#include "views/theme/ui/PlainButton.h"
#include "views/theme/ui/TerminalSearchField.h"
#include "views/theme/ui/ShortcutHint.h"
#include "views/theme/ui/TerminalButton.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace {

// Goes through the window registry on every call instead of keeping a pointer. The market window
// has to exist by then, because the result of window() is used without a check.
MarketView *mainView(const AppFixture &fixture)
{
    return fixture.app->windows().window("market")->findChild<MarketView *>();
}

// Answers every chart load the store is waiting on with `history`, none by default.
void answerCharts(FakeMarketServices &services, const ContractHistoryData &history = {})
{
    // The list keeps calls answered in earlier rounds, and tests call this several times, so
    // settled replies are passed over and only the waiting ones are resumed.
    for (auto &call : services.historyCalls)
        if (!call.reply->isSettled())
            call.reply->resume(history);
    FakeMarketServices::settle();
}

// The user's round in the main window: a click in the watch list's filter field and "x" typed
// there, then a click on the chart and "r", which ends the editing and opens the quick search
// holding "r". Closes the search again. Clicks reach the window as the window system delivers
// them.
void filterThenQuickSearch(QWidget &main)
{
    QLineEdit *filter = main.findChild<WatchListSidebar *>()->searchField()->input();
    // The round runs twice in one test and leaves its "x" behind; without clearing, the second
    // round would read "xx".
    filter->clear();
    deliveredClick(main, *filter);
    // The key goes to the native window and not to the field, so Qt hands it to whichever widget
    // really has the focus. Sent straight to the field, it would arrive even if the click had not
    // given it the focus.
    QTest::keyClick(main.windowHandle(), Qt::Key_X);
    QCOMPARE(filter->text(), QStringLiteral("x"));
    deliveredClick(main, *main.findChild<DetailChartColumn *>());
    QTest::keyClick(main.windowHandle(), Qt::Key_R);
    // Still "x" and not "xr": the click on the chart took the focus away before the letter came.
    QCOMPARE(filter->text(), QStringLiteral("x"));
    QuickContractSearch *search = main.findChild<QuickSearchLauncher *>()->sheet();
    // Stops the helper before the null sheet is used below. The calling test goes on unless it
    // checks for the failure itself.
    QVERIFY2(search, "no quick search opened");
    QCOMPARE(search->searchField()->text(), QStringLiteral("r"));
    QTest::keyClick(search->windowHandle(), Qt::Key_Escape);
    // The sheet may outlive the key press until the event loop runs, so its absence is waited for.
    QTRY_VERIFY(!main.findChild<QuickSearchLauncher *>()->sheet());
    // Whatever the caller does next with the keyboard needs the main window active again, which
    // closing another window does not promise.
    main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&main));
}

} // namespace

// Each test function builds its own AppFixture, so nothing one test selects, opens or creates
// reaches the next, and call counts start afresh.
class TestOrvelMarketApp : public QObject
{
    Q_OBJECT

private slots:
    void makesTheStoresInOrderAndTheCatalogAtTheMainWindowsFirstShow()
    {
        AppFixture fixture;
        // Building the application makes these stores before launch() is called; the catalog is
        // not among them and has no entry yet.
        QCOMPARE(fixture.log, (QStringList{"seed", "main contracts", "market", "updates"}));
        QVERIFY(!fixture.app->hasCatalog());

        fixture.app->launch();
        QCOMPARE(fixture.log, (QStringList{"seed", "main contracts", "market", "updates", "catalog (main window shown)"}));
        QCOMPARE(fixture.remote.calls, 1);
        // The fake remote has been asked but not answered, so the catalog stays in its loading
        // state.
        QVERIFY(fixture.app->catalog().loading());
        // The default watch list holds futures: the window opens on them, and polls.
        QCOMPARE(mainView(fixture)->state().market(), QString("期货"));
        QCOMPARE(fixture.quotes.calls.size(), 1);

        // Shown again, it loads nothing more.
        QWidget *window = fixture.app->windows().window("market");
        window->hide();
        window->show();
        FakeMarketServices::settle();
        // Five entries are the four from construction plus the catalog's one. A sixth would mean
        // that the second show made something again.
        QCOMPARE(fixture.log.size(), 5);
        QCOMPARE(fixture.remote.calls, 1);
        QCOMPARE(fixture.quotes.calls.size(), 1);
    }

    void openingAWindowAgainRaisesTheOneThere()
    {
        AppFixture fixture;
        fixture.app->launch();
        QWidget *first = fixture.app->windows().window("market");
        QCOMPARE(fixture.app->windows().open("market"), first);
        // Adds 1 for each top-level widget that is named "market" and not hidden. A second window
        // made by open() would give 2 even if the registry returned the first.
        int mainWindows = 0;
        for (QWidget *widget : QApplication::topLevelWidgets())
            mainWindows += widget->objectName() == "market" && !widget->isHidden();
        QCOMPARE(mainWindows, 1);

        QWidget *groups = fixture.app->windows().open("groups");
        QVERIFY(QTest::qWaitForWindowExposed(groups));
        groups->close();
        // Closing takes the window out of the registry, possibly only once the event loop has run.
        // After that, open() has to make a new one.
        QTRY_VERIFY(!fixture.app->windows().window("groups"));
        QVERIFY(fixture.app->windows().open("groups"));
        // An unknown id gives null and opens nothing in its place.
        QVERIFY(!fixture.app->windows().open("no such window"));
    }

    void everyWindowTakesItsTitleAndSizes()
    {
        AppFixture fixture;
        fixture.app->launch();
        // The market window is already open from launch, so for its scene open() returns that one;
        // the checks hold for a window found as well as for one newly made.
        for (const WindowScene &scene : WindowScenes::all()) {
            QWidget *window = fixture.app->windows().open(scene.id);
            QVERIFY(QTest::qWaitForWindowExposed(window));
            QCOMPARE(window->windowTitle(), scene.title());
            // The default size belongs to the content, the first item in the window's layout, and
            // not to the window, which may be larger by whatever else the layout holds.
            if (scene.defaultSize)
                QCOMPARE(window->layout()->itemAt(0)->widget()->size(), *scene.defaultSize);
            if (scene.contentMinimum) {
                // The minimum is a lower bound: content that needs more room may raise it, but
                // neither side may fall below it.
                const QSize least = window->minimumSizeHint();
                QVERIFY2(least.width() >= scene.contentMinimum->width()
                             && least.height() >= scene.contentMinimum->height(),
                         qPrintable(scene.id));
            }
            // Checks both directions: a fixed scene has equal minimum and maximum sizes, and one
            // that is not fixed must leave the two different.
            QCOMPARE(window->minimumSize() == window->maximumSize(), scene.fixedSize);
        }
    }

    // The sidebar's group switcher at the window's default size: every key cap whole.
    void theGroupKeyCapsShowWholeAtTheDefaultSize()
    {
        AppFixture fixture;
        fixture.app->launch();
        QWidget *window = fixture.app->windows().window("market");
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const auto *switcher = window->findChild<GroupSwitcher *>();
        QVERIFY(switcher);
        for (const TerminalButton *button : {switcher->previousButton(), switcher->nextButton(), switcher->searchButton()}) {
            const auto *cap = button->findChild<ShortcutHint *>();
            QVERIFY(cap && cap->isVisible());
            // Two ways of being cut are told apart. Here the label must be at least as wide as its
            // text; the next check compares the visible region with the full rectangle, which
            // fails when a parent clips a label that is wide enough.
            QVERIFY2(cap->width() >= QFontMetrics(cap->font()).horizontalAdvance(cap->keys()), qPrintable(cap->keys()));
            QCOMPARE(cap->visibleRegion().boundingRect(), cap->rect());
        }
    }

    void theMenuBarHoldsTheApplicationAndViewMenus()
    {
        AppFixture fixture;
        fixture.app->launch();
        const QMenuBar *bar = fixture.app->windows().window("market")->findChild<QMenuBar *>();
        QVERIFY(bar);
        QStringList menus;
        for (const QAction *action : bar->actions())
            menus.append(action->text());
        QCOMPARE(menus, (QStringList{"Orvel Market", "显示"}));
        const QMenu *view = bar->actions().last()->menu();
        QStringList items;
        // Text and shortcut are joined with a space, so an item without a shortcut ends in one, as
        // the last expected entry does.
        for (const QAction *action : view->actions())
            items.append(action->text() + " " + action->shortcut().toString());
        QCOMPARE(items, (QStringList{"期货主力合约 Ctrl+Shift+F", "刷新行情 Ctrl+R", "更新共享品种目录 "}));
        const QMenu *application = bar->actions().first()->menu();
        // Separators are left out and a disabled item is marked in its text, so one comparison
        // covers names, order and enabled state.
        QStringList entries;
        for (const QAction *action : application->actions())
            if (!action->isSeparator())
                entries.append(action->text() + (action->isEnabled() ? "" : " (disabled)"));
        // No update package here: the item cannot check.
        QCOMPARE(entries, (QStringList{"设置", "分享下载链接", "检查更新… (disabled)"}));
    }

    void shortcutsWorkInEveryWindow()
    {
        AppFixture fixture;
        fixture.app->launch();
        QWidget *main = fixture.app->windows().window("market");
        // Qt matches shortcuts against the active window, so a key pressed before activation could
        // be lost.
        QVERIFY(QTest::qWaitForWindowActive(main));
        answerCharts(fixture.services);

        QTest::keyClick(main, Qt::Key_R, Qt::ControlModifier);
        // Launch made the first quotes call and Ctrl+R adds the second.
        QCOMPARE(fixture.quotes.calls.size(), 2);
        answerCharts(fixture.services);
        QCOMPARE(fixture.store().monitorRefresh(), 1);

        QTest::keyClick(main, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
        QWidget *contracts = fixture.app->windows().window("main-contracts");
        QVERIFY(contracts);
        QVERIFY(QTest::qWaitForWindowActive(contracts));
        // The same shortcut pressed in another window reaches the same store: its counter goes
        // from 1 to 2 instead of starting again.
        QTest::keyClick(contracts, Qt::Key_R, Qt::ControlModifier);
        answerCharts(fixture.services);
        QCOMPARE(fixture.store().monitorRefresh(), 2);

        // Ctrl+J opens the quick search of the window it is pressed in (the launcher watches
        // the window, as the window system delivers keys).
        QTest::keyClick(contracts->windowHandle(), Qt::Key_J, Qt::ControlModifier);
        QVERIFY(contracts->findChild<QuickSearchLauncher *>()->sheet());
        QVERIFY(!main->findChild<QuickSearchLauncher *>()->sheet());
    }

    // "整组看盘…" sits in the settings menu and its key works in every window.
    void ctrlCommaOpensTheMonitorSettingsFromAnyWindow()
    {
        AppFixture fixture;
        fixture.app->launch();
        QWidget *main = fixture.app->windows().window("market");
        QVERIFY(QTest::qWaitForWindowActive(main));
        QCOMPARE(fixture.app->commands().monitorSettings()->toolTip(), QStringLiteral("整组看盘设置 · Ctrl+,"));
        QTest::keyClick(main, Qt::Key_Comma, Qt::ControlModifier);
        QWidget *settings = fixture.app->windows().window("monitor-settings");
        QVERIFY(settings && settings->isVisible());
        settings->close();
        // Carries out the pending deletion at once. The check below proves that the first settings
        // window is gone, so the one found at the end of the test can only come from the second
        // key press.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!fixture.app->windows().window("monitor-settings"));

        fixture.app->windows().open("main-contracts");
        QWidget *contracts = fixture.app->windows().window("main-contracts");
        QVERIFY(QTest::qWaitForWindowActive(contracts));
        QTest::keyClick(contracts, Qt::Key_Comma, Qt::ControlModifier);
        QVERIFY(fixture.app->windows().window("monitor-settings"));
    }

    void theCatalogCommandWaitsWhileTheCatalogLoads()
    {
        AppFixture fixture;
        fixture.app->launch();
        QAction *refreshCatalog = fixture.app->commands().refreshCatalog();
        QVERIFY(fixture.app->catalog().loading());
        QVERIFY(!refreshCatalog->isEnabled());
        // Failing the first load ends the loading and frees the command again. Triggering it then
        // makes the second remote call, which stays unanswered, so the command is disabled once
        // more.
        fixture.remote.fail("共享目录服务暂不可用");
        QVERIFY(!fixture.app->catalog().loading());
        QVERIFY(refreshCatalog->isEnabled());
        refreshCatalog->trigger();
        QCOMPARE(fixture.remote.calls, 2);
        QVERIFY(!refreshCatalog->isEnabled());
    }

    void anUnconfiguredSharedCatalogIsNeitherRefreshedNorReportedAsFailing()
    {
        AppFixture fixture;
        // Has to be set before launch(), since the catalog is made when the main window first
        // shows.
        fixture.remoteCatalog = false;
        fixture.app->launch();
        FakeMarketServices::settle();
        const CatalogStore &catalog = fixture.app->catalog();
        // With no remote there is nothing to wait for, report or retry, so all three are checked,
        // and the disabled command gives the reason in its tooltip.
        QVERIFY(!catalog.loading());
        QVERIFY(catalog.errors().isEmpty());
        QVERIFY(!catalog.retryAt());
        QAction *refreshCatalog = fixture.app->commands().refreshCatalog();
        QVERIFY(!refreshCatalog->isEnabled());
        QCOMPARE(refreshCatalog->toolTip(), QString("未配置共享品种目录"));
        const QMenuBar *bar = fixture.app->windows().window("market")->findChild<QMenuBar *>();
        // A QMenu does not show its actions' tooltips unless told to, and without this the reason
        // would stay hidden.
        QVERIFY(bar->actions().last()->menu()->toolTipsVisible());
        QStringList footer;
        for (const QLabel *label : mainView(fixture)->findChild<MarketFooter *>()->findChildren<QLabel *>())
            footer << label->text();
        // The footer's labels are searched as one string, so a mention of the catalog in any of
        // them fails the test and is printed.
        QVERIFY2(!footer.join(' ').contains("目录"), qPrintable(footer.join(' ')));
    }

    void withNothingSelectedTheWindowInvitesToBrowse()
    {
        AppFixture fixture;
        fixture.app->launch();
        MarketView *view = mainView(fixture);
        fixture.store().setSelected("nf_AU0");
        // Detail and empty state exclude each other, so both are checked after each change of the
        // selection; testing one alone would miss the two showing together.
        QVERIFY(view->detail()->isVisible());
        QVERIFY(!view->emptyState()->isVisible());

        fixture.store().setSelected("");
        QVERIFY(view->emptyState()->isVisible());
        QVERIFY(!view->detail()->isVisible());
        QTest::mouseClick(view->emptyState()->browseButton(), Qt::LeftButton);
        QVERIFY(fixture.app->windows().window("catalog"));
    }

    // A screen reader reads a control's tooltip as its description: the words, not the markup
    // that keeps them literal on the screen.
    void controlsAreDescribedByTheirTooltipsWords()
    {
        AppFixture fixture;
        fixture.app->launch();
        const auto *sidebar = mainView(fixture)->findChild<WatchListSidebar *>();
        QVERIFY(sidebar);
        // Asks through Qt's accessibility interface, the way a screen reader does, instead of
        // reading toolTip(), which may hold markup.
        const auto description = [](QWidget *control) {
            return QAccessible::queryAccessibleInterface(control)->text(QAccessible::Description);
        };
        QCOMPARE(description(sidebar->previousButton()), QStringLiteral("上一个合约 · Page Up（Fn↑）"));
        QCOMPARE(description(sidebar->nextButton()), QStringLiteral("下一个合约 · Page Down（Fn↓）"));
    }

    void theGroupSearchLeavesBackgroundClicksEndingTheEditing_data()
    {
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("closed");
        // Two ways to open times three ways to close give six rows, named like "Ctrl+K, Escape".
        for (const char *opened : {"Ctrl+K", "button"})
            for (const char *closed : {"Escape", "click outside", "group chosen"})
                QTest::addRow("%s, %s", opened, closed) << opened << closed;
    }

    // On a fresh start, after the group search popup has been opened and closed, a click on the
    // chart still ends the editing of the filter field, and the next letter opens the quick
    // search; no widget of the window turns into a window of its own.
    void theGroupSearchLeavesBackgroundClicksEndingTheEditing()
    {
        QFETCH(QString, opened);
        QFETCH(QString, closed);
        AppFixture fixture;
        fixture.app->launch();
        // Gives the popup a group to choose, which the "group chosen" rows need.
        QVERIFY(fixture.store().createGroup(QStringLiteral("银行")));
        QWidget &main = *fixture.app->windows().window("market");
        QVERIFY(QTest::qWaitForWindowActive(&main));
        answerCharts(fixture.services);
        // The round before the popup is the baseline: if it fails here, the popup is not the cause
        // and the test stops.
        filterThenQuickSearch(main);
        if (QTest::currentTestFailed())
            return;

        auto *switcher = main.findChild<GroupSwitcher *>();
        GroupSearchPanel *panel = switcher->searchPanel();
        if (opened == u"Ctrl+K")
            QTest::keyClick(main.windowHandle(), Qt::Key_K, Qt::ControlModifier);
        else
            deliveredClick(main, *switcher->searchButton());
        QVERIFY(QTest::qWaitForWindowExposed(panel));
        if (closed == u"Escape") {
            QTest::keyClick(panel->windowHandle(), Qt::Key_Escape);
        } else if (closed == u"click outside") {
            // The position is relative to the panel: 40 pixels left of its edge, halfway down. The
            // event still goes to the panel's window, as a popup receives clicks made outside it.
            QTest::mouseClick(panel->windowHandle(), Qt::LeftButton, {}, QPoint(-40, panel->height() / 2));
        } else {
            const PlainButton *group = panel->rows().at(1);
            // The row's centre is mapped into the panel because the click is sent to the panel's
            // window, whose coordinates start at the panel's corner.
            QTest::mouseClick(panel->windowHandle(), Qt::LeftButton, {}, group->mapTo(panel, group->rect().center()));
            QVERIFY(!fixture.store().sidebarGroupID().isEmpty());
        }
        QVERIFY(!panel->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(&main));
        filterThenQuickSearch(main);
        QCOMPARE(nativeChildren(main), 0);
    }

    void aCancelledDragLeavesHoverWorking_data()
    {
        dragCancellingWays({"Escape", "right click", "middle click", "menu key", "Ctrl+K", "Ctrl+J", "another window"});
    }

    // A watch-list drag cancelled with the left button down, the button then let go: the row
    // stays, and with no click first, moving over the chart shows the candle under the pointer
    // and resting on a button shows its tooltip.
    void aCancelledDragLeavesHoverWorking()
    {
        QFETCH(QString, way);
        AppFixture fixture;
        fixture.app->launch();
        QWidget &main = *fixture.app->windows().window("market");
        QVERIFY(QTest::qWaitForWindowActive(&main));
        // Thirty days of candles give the chart something to read out under the pointer; the
        // default empty history would leave it blank.
        answerCharts(fixture.services, dailyHistory(30));
        const auto *chart = qobject_cast<CandleChart *>(main.findChild<DetailChartColumn *>()->chart());
        QVERIFY(chart);
        const auto *sidebar = main.findChild<WatchListSidebar *>();
        const WatchList &list = *sidebar->list();
        const QStringList order = fixture.store().favoriteOrder();
        // Takes the second row in view, so the list must show at least two. The handle's rectangle
        // is in viewport coordinates and is mapped to the window below.
        const QRect handleFrame = list.rowLayout(list.symbolsInView().at(1))->handle;
        const QPoint handle = list.viewport()->mapTo(&main, handleFrame.center());
        const QPoint held = handle + QPoint(0, 60);
        QWindow &window = *main.windowHandle();
        QTest::mousePress(&window, Qt::LeftButton, {}, handle);
        moveInSteps(window, handle, held);
        // Proves that the 60 pixel move really began a drag. Without it, the order would also stay
        // unchanged when nothing had been dragged, and the cancelling would go untested.
        QVERIFY(mainView(fixture)->state().dropTarget());
        cancelDragThenLetGo(main, held, way);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(fixture.store().favoriteOrder(), order);

        const QWidget *plot = chart->plot();
        // Starts where the button was let go and sends no press in between, so a hover that only
        // comes back after a click would fail here.
        moveInSteps(window, held, plot->mapTo(&main, plot->rect().center()));
        QTRY_VERIFY2(readoutWords(*chart).contains(QStringLiteral("开 ")), qPrintable(readoutWords(*chart)));
        QVERIFY(restedToolTip(main, *sidebar->addButton()).contains(QStringLiteral("发现品种并收藏到自选")));
    }

    void theIndicatorSheetIsOpenWhileTheStateAsksForIt()
    {
        AppFixture fixture;
        fixture.app->launch();
        MarketView *view = mainView(fixture);
        // Only the state is set here and the sheet follows. Rejecting the sheet has to clear the
        // flag in turn, or the two would disagree; the sheet itself may go a little later, hence
        // the wait.
        view->state().setShowMASettings(true);
        QVERIFY(view->maSettingsSheet());
        QVERIFY(view->maSettingsSheet()->isVisible());
        view->maSettingsSheet()->reject();
        QVERIFY(!view->state().showMASettings());
        QTRY_VERIFY(!view->maSettingsSheet());
    }
};

// The class is declared in this source file, so the moc output is included after it; without that
// include its meta-object would be undefined.
QTEST_MAIN(TestOrvelMarketApp)
#include "tst_orvelmarketapp.moc"
