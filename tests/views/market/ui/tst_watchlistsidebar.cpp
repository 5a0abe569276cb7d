/*
 * Drives the watch list sidebar much as a user does and checks the store, the view state and the
 * pixels: filtering and counting, row contents, paging, sorting, reordering by drag and the row
 * menu. Some helpers send mouse events straight to the list's viewport, which suits plain
 * gestures; others go through the window, so that popups and grabs take part as they do for real
 * input. A drag test presses on a row's handle, moves far enough to start the drag, checks the
 * drop target or the painted bar, ends the gesture and compares the favourite order. A popup a
 * test leaves open must be closed before it ends, since popups belong to the application and not
 * to the test.
 */
#include "../../../stores/market/MarketStoreFixture.h"
#include "HoverToolTip.h"
#include "Pixels.h"
#include "PointerGesture.h"
#include "QuoteBuilders.h"
#include "market/theme/Palette.h"
#include "views/groups/ui/GroupSearchPanel.h"
#include "views/groups/ui/GroupSwitcher.h"
#include "views/groups/ui/GroupTabButton.h"
#include "views/market/MarketViewState.h"
#include "views/market/ui/MarketTabBar.h"
#include "views/market/ui/WatchList.h"
#include "views/market/ui/WatchListEmptyState.h"
#include "views/market/ui/WatchListRowMenu.h"
#include "views/market/ui/WatchListSidebar.h"
#include "views/theme/TerminalPalette.h"
#include "views/theme/ui/QuoteSummary.h"
#include "views/theme/ui/SymbolView.h"
#include "views/theme/ui/TerminalButton.h"
#include "views/theme/ui/TerminalControlLabel.h"
#include "views/theme/ui/TerminalMenuButton.h"
#include "views/theme/ui/TerminalSearchField.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstdlib>

namespace {

// A market store, the window's state and the sidebar, recording the windows it opens.
struct Sidebar
{
    // Waits for the window to be exposed because the tests take row positions and snapshots from
    // the laid-out list.
    explicit Sidebar(const QStringList &favourites)
    {
        fixture.watch(favourites);
        state.setMarket(QStringLiteral("自选"));
        sidebar.resize(280, 700);
        sidebar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sidebar));
    }

    // The rows the user sees.
    QStringList listed() const { return sidebar.list()->symbolsInView(); }

    // The state refers to the fixture and the sidebar to the state, so this order must stay. The
    // callback captures `this` to fill `opened`, so a Sidebar must not be copied or moved.
    MarketStoreFixture fixture;
    MarketViewState state{fixture.store, *fixture.preferences};
    QStringList opened;
    WatchListSidebar sidebar{state, [this](const QString &id) { opened.append(id); }};
};

// What a row in view shows: where its parts lie and the summary's two lines.
struct ShownRow
{
    WatchListRowLayout layout;
    QString change;
    QString price;
};

// Empty when the list has no layout for the symbol, as for a row scrolled out of view, so callers
// that dereference at once must know the row is in view. The two lines are computed for the
// summary's own rectangle and so are the texts as they fit there.
std::optional<ShownRow> shownRow(const WatchList &list, const QString &symbol)
{
    const auto layout = list.rowLayout(symbol);
    if (!layout)
        return std::nullopt;
    const auto [change, price] = QuoteSummary::linesIn(layout->fields, layout->summary);
    return ShownRow{*layout, change.text, price.text};
}

// A left-button event at `point` of the list's viewport, the button held but on release.
void mouse(WatchList &list, QEvent::Type type, const QPoint &point)
{
    // Delivered at once and directly to the viewport, so the next line of a test can check the
    // result, but an open popup or a mouse grab does not redirect the event.
    QWidget *viewport = list.viewport();
    QMouseEvent event(type, point, viewport->mapToGlobal(point), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &event);
}

// A left-button event at `point` of a window, routed as the window system's are: to the widget
// the press went to, or to the open popup. `held` are the buttons down after it.
void pointer(QWindow &window, QEvent::Type type, const QPoint &point, Qt::MouseButtons held)
{
    // A move names no button as its cause; what is still down is told by `held` alone. A move with
    // nothing held therefore stands for a release that was never delivered.
    QMouseEvent event(type, point, window.mapToGlobal(point), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      held, Qt::NoModifier);
    // Marks the event as coming from the window system. It then goes through notify(), because
    // sendEvent() would clear the mark again.
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::instance()->notify(&window, &event);
}

void click(WatchList &list, const QPoint &point)
{
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, point);
}

// Where a drop bar is painted over the rows in view, in the list's viewport: the lines of
// pixels the accent crosses the rows' bodies in. None when no bar shows.
QList<int> dropBarLines(Sidebar &s)
{
    WatchList &list = *s.sidebar.list();
    const QStringList inView = s.listed();
    // Without a row there is no body to take the horizontal position from, and nothing to drop on.
    if (inView.isEmpty())
        return {};
    const QImage shown = snapshot(s.sidebar);
    const QRect body = shownRow(list, inView.first())->layout.body;
    QList<int> lines;
    for (int y = 0; y < list.viewport()->height(); ++y) {
        // Tests one line of pixels at a time, 100 wide, mapped into the sidebar because the
        // snapshot is of the sidebar. The strip begins at the rows' body and not at the viewport's
        // edge, where the selected row carries an accent bar of its own.
        const QRect line(list.viewport()->mapTo(&s.sidebar, QPoint(body.left(), y)), QSize(100, 1));
        if (containsColour(shown, line, Palette::accent(), 2))
            lines.append(y);
    }
    return lines;
}

bool showsDropBar(Sidebar &s)
{
    return !dropBarLines(s).isEmpty();
}

// Keeps the pointer's leave from a window while a menu is shown, as under X: there the menu
// grabs the pointer and the window gets no leave. The offscreen platform sends one as the menu
// shows.
class NoLeaveWhileShown : public QObject
{
public:
    // The filter goes with this object, so a local instance limits the effect to one test. The
    // menu is held by reference and must outlive it.
    NoLeaveWhileShown(QWindow &window, const QMenu &menu) : m_menu(menu) { window.installEventFilter(this); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Returning true swallows the event. Other events, and a leave that arrives once the menu
        // is closed, pass through.
        return event->type() == QEvent::Leave && m_menu.isVisible();
    }

private:
    const QMenu &m_menu;
};

// `count` A-shares sz000000 … and as many overseas futures hf_F00000 …, in turn.
QStringList manyFavourites(int count)
{
    // `count` is the total length: 4 gives sz000000, hf_F00001, sz000002, hf_F00003. The number in
    // a symbol is its index in the list, so the A-shares have the even ones.
    QStringList symbols;
    for (int i = 0; i < count; ++i)
        symbols.append(i % 2 ? QStringLiteral("hf_F%1").arg(i, 5, 10, QLatin1Char('0'))
                             : QStringLiteral("sz%1").arg(i, 6, 10, QLatin1Char('0')));
    return symbols;
}

// Looks at the menu's own entries and not into submenus. Null when no text matches exactly, which
// some tests use to prove that an entry is missing.
QAction *action(const QMenu &menu, const QString &text)
{
    for (QAction *candidate : menu.actions())
        if (candidate->text() == text)
            return candidate;
    return nullptr;
}

} // namespace

class TestWatchListSidebar : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setPalette(terminalPalette()); }

    void theHeaderCountsTheListedRows()
    {
        Sidebar s({"sh600519", "sz000001", "hf_CL"});
        QCOMPARE(s.sidebar.count()->text(), QStringLiteral("3"));
        // The A-share tab drops hf_CL, and the count follows the listed rows, not the favourites.
        s.state.setMarket(QStringLiteral("A 股"));
        QCOMPARE(s.sidebar.count()->text(), QStringLiteral("2"));
        QCOMPARE(s.listed(), (QStringList{"sh600519", "sz000001"}));
        QTest::mouseClick(s.sidebar.addButton(), Qt::LeftButton);
        QCOMPARE(s.opened, QStringList{"catalog"});
        // The switcher's tabs choose the listed group; its manage button opens the group manager.
        QCOMPARE(s.sidebar.groupSwitcher()->tabs().size(), 1);
        QVERIFY(s.sidebar.groupSwitcher()->tabs().first()->selected());
        s.fixture.store.setGroups({{"G", "港美", {"hf_CL"}}});
        // Tab 0 is the list of all favourites, so the new group is tab 1; the tabs are fetched
        // again because adding a group changed them.
        QTest::mouseClick(s.sidebar.groupSwitcher()->tabs().at(1), Qt::LeftButton);
        QCOMPARE(s.fixture.store.sidebarGroupID(), QStringLiteral("G"));
        // The A-share tab was chosen above, yet the future is listed: the group's members are not
        // narrowed by the earlier choice of market.
        QCOMPARE(s.listed(), QStringList{"hf_CL"});
        QTest::mouseClick(s.sidebar.groupSwitcher()->manageButton(), Qt::LeftButton);
        QCOMPARE(s.opened, (QStringList{"catalog", "groups"}));
        // The manage button also names the shown group as the one to edit.
        QCOMPARE(s.fixture.store.editingGroupID(), QStringLiteral("G"));
    }

    void theEmptyListSaysWhyAndOffersAWayBack_data()
    {
        QTest::addColumn<QStringList>("favourites");
        QTest::addColumn<QString>("market");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("offersClear");
        // The message depends on whether there are favourites at all, the clear button on whether
        // a tab or text filters the list. The second row shows that the two are independent: no
        // favourites, but still a filter to clear.
        QTest::newRow("no favourites") << QStringList{} << "自选" << "" << "还没有自选品种" << false;
        QTest::newRow("no favourites, futures tab") << QStringList{} << "期货" << "" << "还没有自选品种" << true;
        QTest::newRow("another tab") << QStringList{"sh600519"} << "ETF" << "" << "没有匹配的自选品种" << true;
        QTest::newRow("a filter text") << QStringList{"sh600519"} << "自选" << "zzz" << "没有匹配的自选品种" << true;
    }

    void theEmptyListSaysWhyAndOffersAWayBack()
    {
        QFETCH(QStringList, favourites);
        QFETCH(QString, market);
        QFETCH(QString, search);
        QFETCH(QString, message);
        QFETCH(bool, offersClear);
        Sidebar s(favourites);
        s.state.setMarket(market);
        s.state.setSearch(search);
        WatchListEmptyState *empty = s.sidebar.list()->emptyState();
        QVERIFY(empty->isVisible());
        QCOMPARE(empty->message()->text(), message);
        QCOMPARE(empty->clearFilter()->isVisible(), offersClear);
        // The text was set on the state, so the field must follow it.
        QCOMPARE(s.sidebar.searchField()->text(), search);
        if (offersClear) {
            QTest::mouseClick(empty->clearFilter(), Qt::LeftButton);
            QCOMPARE(s.state.market(), QStringLiteral("自选"));
            QCOMPARE(s.sidebar.searchField()->text(), QString());
            // Clearing resets tab and text together. With favourites the list fills again; without
            // them the empty state stays.
            QCOMPARE(empty->isVisible(), favourites.isEmpty());
        }
        QTest::mouseClick(empty->browse(), Qt::LeftButton);
        QCOMPARE(s.opened, QStringList{"catalog"});
    }

    void pageUpAndDownStepThroughTheList()
    {
        Sidebar s({"sh600519", "hf_CL", "sz000001"});
        // No favourite is an ETF, so there is nothing to step to and both buttons are off.
        s.state.setMarket(QStringLiteral("ETF"));
        QVERIFY(!s.sidebar.previousButton()->isEnabled());
        QVERIFY(!s.sidebar.nextButton()->isEnabled());
        s.state.setMarket(QStringLiteral("A 股"));
        QVERIFY(s.sidebar.previousButton()->isEnabled());
        // The future is not listed under the A-share tab and so has no place to step from:
        // previous goes to the last listed row, sz000001, and next from there wraps to the first,
        // sh600519.
        s.fixture.store.select(QStringLiteral("hf_CL"));
        QTest::mouseClick(s.sidebar.previousButton(), Qt::LeftButton);
        QCOMPARE(s.fixture.store.selected(), QStringLiteral("sz000001"));
        QTest::mouseClick(s.sidebar.nextButton(), Qt::LeftButton);
        QCOMPARE(s.fixture.store.selected(), QStringLiteral("sh600519"));
    }

    void aTabClickMovesTheSelectionIntoTheTab()
    {
        Sidebar s({"hf_CL", "sh510300"});
        s.fixture.store.select(QStringLiteral("hf_CL"));
        TerminalButton *etf = s.sidebar.tabBar()->tabs().at(2);
        // Guards the index used above: should the tabs be reordered, this fails before the click
        // tests the wrong one.
        QCOMPARE(etf->accessibleName(), QStringLiteral("ETF"));
        QTest::mouseClick(etf, Qt::LeftButton);
        QCOMPARE(s.state.market(), QStringLiteral("ETF"));
        // The selected future is not in the ETF tab, so the selection moves to the one row that
        // is.
        QCOMPARE(s.fixture.store.selected(), QStringLiteral("sh510300"));
    }

    void rowsShowQuotesLiterallyAndFailuresPlainly()
    {
        Sidebar s({"sh600519", "sz000001", "sz000002"});
        Quote quote = quoteAt(QStringLiteral("sh600519"), QStringLiteral("2026-03-02 10:00:00"), 101);
        quote.previous = 100;
        quote.name = QStringLiteral("<b>x</b>");
        s.fixture.store.setQuotes({{quote.symbol, quote}});
        // The three rows now stand for the three states: sh600519 has a quote, sz000001 has failed
        // without one, and sz000002 is still waiting.
        s.fixture.store.setFailedSymbols({QStringLiteral("sz000001")});

        const auto quoted = shownRow(*s.sidebar.list(), QStringLiteral("sh600519"));
        QVERIFY(quoted);
        QCOMPARE(quoted->layout.shownName, QStringLiteral("<b>x</b>"));
        // From 100 to 101 is exactly 1%. The name keeps its tags as characters.
        QCOMPARE(quoted->change, QStringLiteral("+1.00%"));
        QCOMPARE(quoted->price, QStringLiteral("101.00"));
        QCOMPARE(quoted->layout.fields.colour, Palette::red());

        const auto failed = shownRow(*s.sidebar.list(), QStringLiteral("sz000001"));
        // With no quote to name it, the row shows its symbol. The failure text takes the line of
        // the change and leaves a dash for the price.
        QCOMPARE(failed->layout.shownName, QStringLiteral("sz000001"));
        QCOMPARE(failed->change, QStringLiteral("更新失败"));
        QCOMPARE(failed->price, QStringLiteral("—"));
        const auto waiting = shownRow(*s.sidebar.list(), QStringLiteral("sz000002"));
        QCOMPARE(waiting->change, QStringLiteral("—"));
        QCOMPARE(waiting->price, QStringLiteral("—"));
    }

    void rowsShowEachMarketsDecimalsAndMoveColours_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<double>("last");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QColor>("colour");
        // The test sets a previous close of 4, so 4.1234 is up and red, 3.5 down and green. The
        // same 4.1234 shows as 4.123 for an ETF and 4.12 for an A-share.
        QTest::newRow("an ETF, up") << "sh510300" << 4.1234 << "4.123" << Palette::red();
        QTest::newRow("a Hong Kong stock, down") << "rt_hk00700" << 3.5 << "3.500" << Palette::green();
        QTest::newRow("an A-share") << "sh600519" << 4.1234 << "4.12" << Palette::red();
    }

    void rowsShowEachMarketsDecimalsAndMoveColours()
    {
        QFETCH(QString, symbol);
        QFETCH(double, last);
        QFETCH(QString, price);
        QFETCH(QColor, colour);
        Sidebar s({symbol});
        Quote quote = quoteAt(symbol, QStringLiteral("2026-03-02 10:00:00"), last);
        quote.previous = 4;
        s.fixture.store.setQuotes({{symbol, quote}});
        const auto row = shownRow(*s.sidebar.list(), symbol);
        QVERIFY(row);
        QCOMPARE(row->price, price);
        QCOMPARE(row->layout.fields.colour, colour);
    }

    void aLongNameIsCutWithAnEllipsis()
    {
        Sidebar s({"gb_ibm", "sh600519"});
        const QString name = QStringLiteral("International Business Machines");
        Quote quote = quoteAt(QStringLiteral("gb_ibm"), QStringLiteral("2026-03-02 10:00:00"), 251.44);
        quote.previous = 250;
        quote.name = name;
        s.fixture.store.setQuotes({{quote.symbol, quote}});
        const auto row = shownRow(*s.sidebar.list(), QStringLiteral("gb_ibm"));
        QVERIFY(row);
        QVERIFY2(row->layout.shownName.endsWith(u'…'), qPrintable(row->layout.shownName));
        // Without its last character, the ellipsis, the shown name must be a true beginning of the
        // whole name.
        QVERIFY(name.startsWith(row->layout.shownName.chopped(1)));
        // The cut name must end before the summary begins, so a long name never runs into the
        // change and the price.
        QVERIFY(row->layout.name.right() < row->layout.summary.left());
        // 1.44 on 250 is 0.576%, rounded to 0.58.
        QCOMPARE(row->change, QStringLiteral("+0.58%"));
        // The whole name shows over the cut one.
        WatchList &list = *s.sidebar.list();
        QVERIFY(hoverToolTip(list, list.viewport()->mapTo(&list, row->layout.name.center())).contains(name));
        // A short name stays whole.
        QCOMPARE(shownRow(list, QStringLiteral("sh600519"))->layout.shownName, QStringLiteral("sh600519"));
    }

    void quotesRepaintRowsAndNewFavouritesAddRows()
    {
        Sidebar s({"sh600519", "sz000001"});
        WatchList &list = *s.sidebar.list();
        s.fixture.store.setQuotes({{"sz000001", quoteAt("sz000001", "2026-03-02 10:00:00", 12)}});
        QCOMPARE(shownRow(list, QStringLiteral("sz000001"))->price, QStringLiteral("12.00"));
        // A favourite added while the list is shown goes to its end and gets a frame like the
        // others, so it can be a drop target too.
        s.fixture.store.toggle(Instrument{"hf_CL", "纽约原油"});
        QCOMPARE(s.listed(), (QStringList{"sh600519", "sz000001", "hf_CL"}));
        QCOMPARE(s.state.rowFrames().size(), 3);

        // The star takes the favourite out and the row goes.
        click(list, shownRow(list, QStringLiteral("sh600519"))->layout.star.center());
        QCOMPARE(s.listed(), (QStringList{"sz000001", "hf_CL"}));
        // The star removes the favourite from the store, not just the row from the list.
        QVERIFY(!s.fixture.store.favorites().contains("sh600519"));
        click(list, shownRow(list, QStringLiteral("hf_CL"))->layout.body.center());
        QCOMPARE(s.fixture.store.selected(), QStringLiteral("hf_CL"));
        // The selected row is tinted and carries the bar along its leading edge.
        const QImage shown = snapshot(list);
        const QRect row = shownRow(list, QStringLiteral("hf_CL"))->layout.row;
        const QPoint topLeft = list.viewport()->mapTo(&list, row.topLeft());
        // Looks at the three leftmost pixels, from 10 to 20 below the row's top.
        QVERIFY(containsColour(shown, QRect(topLeft + QPoint(0, 10), QSize(3, 10)), Palette::accent(), 2));
        // A double click on a body selects as a click does.
        const QPoint body = shownRow(list, QStringLiteral("sz000001"))->layout.body.center();
        // Qt sends a double click as press, release, double click, release: the second press
        // arrives as its own event type, and a list that handled plain presses only would miss it.
        for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                QEvent::MouseButtonRelease})
            mouse(list, type, body);
        QCOMPARE(s.fixture.store.selected(), QStringLiteral("sz000001"));
        QCOMPARE(s.listed(), (QStringList{"sz000001", "hf_CL"}));
    }

    void draggingTheHandleReordersTheRows()
    {
        Sidebar s({"sh600000", "sh600519", "sz000001"});
        WatchList &list = *s.sidebar.list();
        // The frames are what a drag finds its target by, so the gesture must wait until all three
        // rows have one.
        QTRY_COMPARE(s.state.rowFrames().size(), 3);
        const QPoint start = shownRow(list, QStringLiteral("sz000001"))->layout.handle.center();
        mouse(list, QEvent::MouseButtonPress, start);
        // Less than 5 points is no drag yet.
        mouse(list, QEvent::MouseMove, start - QPoint(0, 3));
        // A press and a move of 3 points must leave the state untouched, so an unsteady click does
        // not start a reorder.
        QCOMPARE(s.state.dropTarget(), std::nullopt);
        // Four points from the top lies in the upper half of the first row, so the drop goes
        // before sh600000 and not after it.
        mouse(list, QEvent::MouseMove, QPoint(start.x(), 4));
        QCOMPARE(s.state.dropTarget(), std::optional<QString>("sh600000"));
        QVERIFY(!s.state.dropAfter());
        const QImage shown = snapshot(s.sidebar);
        const QRect firstRow = shownRow(list, QStringLiteral("sh600000"))->layout.row;
        const QPoint topLeft = list.viewport()->mapTo(&s.sidebar, firstRow.topLeft());
        // The bar must lie on the first row's top edge; the strip searched starts 40 to the right
        // of the row's left edge.
        QVERIFY(containsColour(shown, QRect(topLeft + QPoint(40, 0), QSize(100, 2)), Palette::accent(), 2));
        mouse(list, QEvent::MouseButtonRelease, QPoint(start.x(), 4));
        QCOMPARE(s.fixture.store.favoriteOrder(), (QStringList{"sz000001", "sh600000", "sh600519"}));
        QCOMPARE(s.listed(), (QStringList{"sz000001", "sh600000", "sh600519"}));
        // The release both applies the move and clears the target, so no bar outlives the drag.
        QCOMPARE(s.state.dropTarget(), std::nullopt);
    }

    void sortingByChangeFreezesTheHandles()
    {
        Sidebar s({"sh600000", "sh600519"});
        WatchList &list = *s.sidebar.list();
        TerminalMenuButton *sort = s.sidebar.sortMenu();
        QCOMPARE(sort->face()->title(), std::optional<QString>("自定义排序 ↕"));
        // The second row's handle, so that the move up to 0 further down goes far beyond the
        // distance that starts a drag.
        const QPoint handle = shownRow(list, QStringLiteral("sh600519"))->layout.handle.center();
        const QPoint pointer = list.viewport()->mapTo(&list, handle);
        // Hover positions are given in the list's own coordinates, hence the mapping from the
        // viewport.
        QVERIFY(hoverToolTip(list, pointer).contains(QStringLiteral("拖动调整自选顺序")));
        action(*sort->menu(), QStringLiteral("涨跌幅从高到低"))->trigger();
        QVERIFY(s.state.sortByChange());
        QCOMPARE(sort->face()->title(), std::optional<QString>("涨跌幅 ↓"));
        QVERIFY(hoverToolTip(list, pointer).contains(QStringLiteral("切换到自定义排序后可拖动")));
        // The handle takes no drag.
        mouse(list, QEvent::MouseButtonPress, handle);
        mouse(list, QEvent::MouseMove, QPoint(handle.x(), 0));
        // The distance would be enough for a drag, so only the sort order holds it back.
        QCOMPARE(s.state.dropTarget(), std::nullopt);
        mouse(list, QEvent::MouseButtonRelease, QPoint(handle.x(), 0));
        action(*sort->menu(), QStringLiteral("自定义排序"))->trigger();
        QVERIFY(!s.state.sortByChange());
        QVERIFY(hoverToolTip(list, pointer).contains(QStringLiteral("拖动调整自选顺序")));
        QVERIFY(hoverToolTip(list, list.viewport()->mapTo(&list, shownRow(list, "sh600519")->layout.star.center()))
                    .contains(QStringLiteral("移出自选")));
    }

    void theSortButtonKeepsNoHighlightOnceAnItemIsChosen_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("sorted");
        // Keeping the order leaves the title as it was; sorting by change gives the button another
        // title and so another width and centre. The highlight must go in both cases.
        QTest::newRow("the order kept") << "自定义排序" << false;
        QTest::newRow("sorted by change") << "涨跌幅从高到低" << true;
    }

    // The pointer leaves the button for the menu and chooses there: the button shows no
    // highlight afterwards, wherever the pointer goes, until it comes over it again.
    void theSortButtonKeepsNoHighlightOnceAnItemIsChosen()
    {
        QFETCH(QString, item);
        QFETCH(bool, sorted);
        Sidebar s({"sh600000", "sh600519"});
        // The moves go to the window so that Qt itself works out when the pointer enters and
        // leaves the button.
        QWindow *window = s.sidebar.windowHandle();
        TerminalMenuButton *sort = s.sidebar.sortMenu();
        // The button's centre; its title, and so its width, follows the choice.
        const auto button = [&s, sort] { return sort->mapTo(&s.sidebar, sort->rect().center()); };
        const auto highlighted = [&s, sort] {
            // Inside the button's rounded fill, left of its title, and the bar beside it.
            const QPoint inside = sort->mapTo(&s.sidebar, QPoint(2, sort->height() / 2));
            const QImage shown = snapshot(s.sidebar);
            // Compares a pixel 2 inside the button's left edge with one 4 outside it. Only a
            // painted fill makes them differ, so no colour has to be named here.
            return shown.pixelColor(inside) != shown.pixelColor(inside - QPoint(6, 0));
        };
        QVERIFY(!highlighted());
        QTest::mouseMove(window, button());
        QVERIFY(highlighted());

        QMenu *menu = sort->menu();
        // Lives from before the menu opens to the end of the test, so the button gets no leave
        // event when the menu comes up.
        NoLeaveWhileShown asUnderX(*window, *menu);
        // Must be set before the press below: opening the menu holds up the test until it closes,
        // and this timer fires in the meantime to choose the item.
        QTimer::singleShot(0, menu, [menu, item] {
            const QPoint at = menu->actionGeometry(action(*menu, item)).center();
            QTest::mouseMove(menu->windowHandle(), at);
            QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {}, at);
        });
        // Opens the menu and returns once it has closed.
        QTest::mousePress(window, Qt::LeftButton, {}, button());
        QVERIFY(!menu->isVisible());
        QCOMPARE(s.state.sortByChange(), sorted);
        // The pointer has not been moved in the window since the menu closed. A button that waited
        // for a leave event to drop its highlight would fail here.
        QVERIFY(!highlighted());
        QTest::mouseMove(window, s.sidebar.list()->mapTo(&s.sidebar, QPoint(100, 100)));
        QVERIFY(!highlighted());
        QTest::mouseMove(window, button());
        // The highlight must come back on the next visit, so it may not simply be switched off for
        // good.
        QVERIFY(highlighted());
        QTest::mouseMove(window, s.sidebar.list()->mapTo(&s.sidebar, QPoint(100, 100)));
        QVERIFY(!highlighted());
    }

    // Only the rows in view are made: a screenful of rows whatever the number of favourites.
    void aLongListMakesOnlyTheRowsInView()
    {
        Sidebar s(manyFavourites(2000));
        WatchList &list = *s.sidebar.list();
        const auto widgetsWithinBound = [&list, &s](const char *step) {
            const qsizetype inView = list.symbolsInView().size();
            const qsizetype widgets = list.findChildren<QWidget *>().size();
            // Rules out a pass with an empty or nearly empty list.
            QVERIFY2(inView > 5, step);
            // Leaves a fixed 16 for widgets that are not rows: with 12 rows in view, up to 27
            // widgets pass. Widgets that grew with the 2000 favourites would break the bound at
            // once.
            QVERIFY2(widgets < inView + 16, qPrintable(QStringLiteral("%1: %2 widgets, %3 rows in view")
                                                           .arg(step)
                                                           .arg(widgets)
                                                           .arg(inView)));
            // Only the rows built are drop targets.
            QCOMPARE(s.state.rowFrames().size(), inView);
        };
        widgetsWithinBound("opened");
        QTest::mouseClick(s.sidebar.tabBar()->tabs().at(1), Qt::LeftButton);
        QCOMPARE(s.state.market(), QStringLiteral("A 股"));
        widgetsWithinBound("another tab");
        s.state.setSearch(QStringLiteral("sz0001"));
        // Only even numbers are A-shares, so the filter finds sz000100, sz000102 and so on up to
        // sz000198.
        QCOMPARE(s.listed().first(), QStringLiteral("sz000100"));
        widgetsWithinBound("filtered");
        // The text goes first, as it would hide sz000020. The A-share tab stays on, and the moved
        // row must lead it.
        s.state.setSearch(QString());
        s.state.moveToTop(QStringLiteral("sz000020"));
        QCOMPARE(s.listed().first(), QStringLiteral("sz000020"));
        widgetsWithinBound("reordered");
    }

    // A drag on a list scrolled down reorders among the rows in view, and held near an edge it
    // scrolls the list to reach rows that were not.
    void aDragReordersAScrolledList()
    {
        Sidebar s(manyFavourites(200));
        WatchList &list = *s.sidebar.list();
        QScrollBar *scroll = list.verticalScrollBar();
        scroll->setValue(scroll->maximum() / 2);
        const QStringList inView = s.listed();
        // The test uses rows 1 and 4 and compares the first six.
        QVERIFY(inView.size() > 6);
        const QString dragged = inView[4];
        const QString target = inView[1];
        const QPoint start = shownRow(list, dragged)->layout.handle.center();
        // Two points below the target's top is in its upper half, so the row is dropped before it.
        const QPoint over = shownRow(list, target)->layout.row.topLeft() + QPoint(start.x(), 2);
        mouse(list, QEvent::MouseButtonPress, start);
        mouse(list, QEvent::MouseMove, over);
        QCOMPARE(s.state.dropTarget(), std::optional(target));
        mouse(list, QEvent::MouseButtonRelease, over);
        QStringList expected = inView;
        // Taking e from place 4 to 1 turns a b c d e f into a e b c d f; the list must show this
        // without having scrolled.
        expected.move(4, 1);
        QCOMPARE(s.listed().mid(0, 6), expected.mid(0, 6));
        // In the whole order, including the rows out of view, the dragged row must stand directly
        // before its target.
        QCOMPARE(s.fixture.store.favoriteOrder().indexOf(dragged) + 1, s.fixture.store.favoriteOrder().indexOf(target));

        // Held above the top, the drag scrolls up until the rows above come into view.
        const int scrolled = scroll->value();
        const QString first = s.listed().first();
        const QPoint handle = shownRow(list, dragged)->layout.handle.center();
        mouse(list, QEvent::MouseButtonPress, handle);
        mouse(list, QEvent::MouseMove, QPoint(handle.x(), -20));
        // The scrolling goes on by itself while the pointer rests, so the test waits until more
        // than three rows have passed.
        QTRY_VERIFY(scroll->value() < scrolled - 3 * WatchListRowLayout::height());
        mouse(list, QEvent::MouseButtonRelease, QPoint(handle.x(), -20));
        // `first` was the top row in view before the scrolling. Landing ahead of it proves that
        // the drop used the rows scrolled in and not those seen at the press.
        QVERIFY(s.fixture.store.favoriteOrder().indexOf(dragged) < s.fixture.store.favoriteOrder().indexOf(first));
        QCOMPARE(s.state.dropTarget(), std::nullopt);
    }

    void anInterruptedDragStopsScrollingAndClearsItsBar_data()
    {
        QTest::addColumn<QString>("end");
        // The one ending that completes the drag; the others cancel it and must leave the order
        // alone.
        QTest::newRow("left button released") << "release";
        QTest::newRow("another button pressed") << "right button";
        QTest::newRow("row menu opened") << "row menu";
        QTest::newRow("list hidden") << "hidden";
        QTest::newRow("window deactivated") << "deactivated";
        QTest::newRow("Escape") << "escape";
    }

    // However a drag held in the bottom scrolling zone ends, the list then rests where it is,
    // or where the user scrolls it, and no drop bar is left; only the release moves the row.
    void anInterruptedDragStopsScrollingAndClearsItsBar()
    {
        QFETCH(QString, end);
        Sidebar s(manyFavourites(200));
        s.sidebar.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&s.sidebar));
        WatchList &list = *s.sidebar.list();
        QScrollBar *scroll = list.verticalScrollBar();
        const QStringList order = s.fixture.store.favoriteOrder();
        const QPoint handle = shownRow(list, s.listed().at(1))->layout.handle.center();
        const QPoint nearBottom(handle.x(), list.viewport()->height() - 4);
        mouse(list, QEvent::MouseButtonPress, handle);
        // Stops in the middle first, where the bar can be seen, before entering the zone that
        // scrolls.
        mouse(list, QEvent::MouseMove, list.viewport()->rect().center());
        QVERIFY(showsDropBar(s));
        mouse(list, QEvent::MouseMove, nearBottom);
        // Lets the scrolling really get going; otherwise the check that it stops could pass
        // without any.
        QTRY_VERIFY(scroll->value() > 2 * WatchListRowLayout::height());

        // Declared outside the branches so that, once activated, it stays open through the checks
        // below.
        QWidget other;
        if (end == u"release") {
            mouse(list, QEvent::MouseButtonRelease, nearBottom);
        } else if (end == u"right button") {
            // The right button is pressed while the left is still down, so both are reported as
            // held.
            QMouseEvent press(QEvent::MouseButtonPress, nearBottom, list.viewport()->mapToGlobal(nearBottom),
                              Qt::RightButton, Qt::LeftButton | Qt::RightButton, Qt::NoModifier);
            QApplication::sendEvent(list.viewport(), &press);
        } else if (end == u"row menu") {
            // From the keyboard: a right press ends the drag and opens nothing.
            QContextMenuEvent menu(QContextMenuEvent::Keyboard, nearBottom, list.viewport()->mapToGlobal(nearBottom));
            QApplication::sendEvent(list.viewport(), &menu);
            QVERIFY(qobject_cast<WatchListRowMenu *>(QApplication::activePopupWidget()));
        } else if (end == u"hidden") {
            s.sidebar.hide();
            // Checked while the list is still hidden, since a timer left running would scroll it
            // unseen. The window is then shown again because the later checks read the rows and a
            // snapshot.
            const int hidden = scroll->value();
            QTest::qWait(300);
            QCOMPARE(scroll->value(), hidden);
            s.sidebar.show();
            QVERIFY(QTest::qWaitForWindowExposed(&s.sidebar));
        } else if (end == u"deactivated") {
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
        } else {
            // Sent to the window and not to the list: the drag has to make sure that the key
            // reaches it.
            QTest::keyClick(s.sidebar.windowHandle(), Qt::Key_Escape);
        }

        // Ten steps of the scrolling, none taken.
        const int ended = scroll->value();
        QTest::qWait(300);
        QCOMPARE(scroll->value(), ended);
        // Scrolled up by the user, the list stays there.
        scroll->setValue(ended / 2);
        QTest::qWait(300);
        // The pointer was last seen in the scrolling zone, so a drag that had only paused would
        // pull the list down again.
        QCOMPARE(scroll->value(), ended / 2);
        QVERIFY(!showsDropBar(s));
        QCOMPARE(s.state.dropTarget(), std::nullopt);
        // One check for all rows of the table: the order differs exactly when the drag ended by
        // the release.
        QCOMPARE(s.fixture.store.favoriteOrder() != order, end == u"release");
        // The keyboard row still has its menu open, and an open popup would take the input of the
        // next test.
        if (QWidget *menu = QApplication::activePopupWidget())
            menu->close();
    }

    void whateverTakesTheButtonEndsTheDragAndGivesTheKeysBack_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("group search opened by its key") << "group search";
        QTest::newRow("released where the list cannot see it") << "unseen release";
    }

    // A drag holds the keyboard so that Escape reaches the list. A popup that takes the left
    // button's release, or a release the list never sees, ends the drag: no drop bar is left,
    // nothing moves, and typing reaches the filter field and other windows again.
    void whateverTakesTheButtonEndsTheDragAndGivesTheKeysBack()
    {
        QFETCH(QString, way);
        // A second window to type into at the end. It is shown before the sidebar, which then
        // becomes the active one.
        QLineEdit elsewhere;
        elsewhere.show();
        elsewhere.setFocus();
        Sidebar s(manyFavourites(40));
        s.sidebar.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&s.sidebar));
        WatchList &list = *s.sidebar.list();
        QWindow &window = *s.sidebar.windowHandle();
        const QStringList order = s.fixture.store.favoriteOrder();
        const QPoint handle =
            list.viewport()->mapTo(&s.sidebar, shownRow(list, s.listed().at(1))->layout.handle.center());
        const QPoint middle = list.viewport()->mapTo(&s.sidebar, list.viewport()->rect().center());
        // These events go through the window because the question is who receives the release;
        // sending them to the viewport would always reach the list.
        pointer(window, QEvent::MouseButtonPress, handle, Qt::LeftButton);
        pointer(window, QEvent::MouseMove, middle, Qt::LeftButton);
        QVERIFY(showsDropBar(s));

        if (way == u"group search") {
            QTest::keyClick(&window, Qt::Key_K, Qt::ControlModifier);
            const GroupSearchPanel *panel = s.sidebar.findChild<GroupSwitcher *>()->searchPanel();
            QVERIFY(panel->isVisible());
            // The popup holds the pointer: the release is its.
            pointer(window, QEvent::MouseButtonRelease, middle, Qt::NoButton);
            // Escape goes to the panel's own window and closes it, so that the checks below see
            // the sidebar without a popup.
            QTest::keyClick(panel->windowHandle(), Qt::Key_Escape);
            QVERIFY(!panel->isVisible());
        } else {
            // Let go beyond the window, the pointer comes back over the list without the button.
            pointer(window, QEvent::MouseMove, middle + QPoint(0, 40), Qt::NoButton);
        }
        QVERIFY(!showsDropBar(s));
        QCOMPARE(s.state.dropTarget(), std::nullopt);
        // Neither way delivers a release to the list, so nothing may be dropped, although a target
        // was under the pointer.
        QCOMPARE(s.fixture.store.favoriteOrder(), order);

        QLineEdit *filter = s.sidebar.searchField()->input();
        const QPoint inFilter = filter->mapTo(&s.sidebar, filter->rect().center());
        // A click through the window gives the field the focus as a user's click does.
        pointer(window, QEvent::MouseButtonPress, inFilter, Qt::LeftButton);
        pointer(window, QEvent::MouseButtonRelease, inFilter, Qt::NoButton);
        QTest::keyClick(&window, 'R');
        QTest::keyClick(&window, 'B');
        QCOMPARE(filter->text(), QStringLiteral("RB"));
        // While a widget grabs the keyboard, it gets the keys of the application's other windows
        // too; the letter arrives here only if the grab has ended.
        QTest::keyClick(elsewhere.windowHandle(), 'R');
        QCOMPARE(elsewhere.text(), QStringLiteral("R"));
    }

    // The rows come from a shared helper and must provide the `rightClick` column fetched by the
    // test.
    void aCancelledDragsReleaseChoosesNothing_data() { dragEndingWays(); }

    // A drag ended by a right click, or by the row menu opened from the keyboard, is cancelled
    // with the rest of its gesture: the right click opens no menu, and the left button let go
    // over "上移" chooses nothing. The order stays, and nothing is saved.
    void aCancelledDragsReleaseChoosesNothing()
    {
        QFETCH(bool, rightClick);
        Sidebar s(manyFavourites(40));
        s.sidebar.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&s.sidebar));
        WatchList &list = *s.sidebar.list();
        const QStringList order = s.fixture.store.favoriteOrder();
        const QString dragged = s.listed().at(1);
        // Empties the record of writes, so that what is found in it later was saved by the drag.
        s.fixture.reset();
        const QPoint handle = list.viewport()->mapTo(&s.sidebar, shownRow(list, dragged)->layout.handle.center());
        const QPoint held = handle + QPoint(0, 120);
        QTest::mousePress(s.sidebar.windowHandle(), Qt::LeftButton, {}, handle);
        moveInSteps(*s.sidebar.windowHandle(), handle, held);
        QVERIFY(showsDropBar(s));

        WatchListRowMenu probe(s.state, {dragged, dragged}, [](const QString &) {});
        // Held by a QPointer because a menu may be deleted once it closes; it reads as null when
        // none was opened or it is already gone.
        const QPointer<QMenu> opened = endDragThenLetGoOnMoveUp(*s.sidebar.windowHandle(), held, rightClick, probe);
        QCOMPARE(s.fixture.store.favoriteOrder(), order);
        QCOMPARE(s.fixture.writes, QStringList());
        QVERIFY(!showsDropBar(s));
        // A keyboard grab left behind would keep sending the application's keys to the list.
        QCOMPARE(QWidget::keyboardGrabber(), nullptr);
        if (rightClick)
            QVERIFY2(!opened, "the right click opened a menu");
        else
            QVERIFY(qobject_cast<WatchListRowMenu *>(opened));
        if (opened)
            opened->close();
    }

    void theDropBarShowsWhereAReleaseDropsAfterTheListScrolls_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("wheel") << "wheel";
        QTest::newRow("Page Up past the top") << "Page Up";
        QTest::newRow("held at the bottom edge") << "edge";
    }

    // The list scrolls under a still pointer mid-drag: the drop bar moves to the rows now under
    // the pointer, and the release there, without a move, lands the row where the bar showed.
    void theDropBarShowsWhereAReleaseDropsAfterTheListScrolls()
    {
        QFETCH(QString, way);
        Sidebar s(manyFavourites(40));
        s.sidebar.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&s.sidebar));
        WatchList &list = *s.sidebar.list();
        const QWidget &viewport = *list.viewport();
        QWindow &window = *s.sidebar.windowHandle();
        const QScrollBar &scroll = *list.verticalScrollBar();
        // Page Up from the first row wraps to the last.
        s.fixture.store.select(s.listed().first());
        const QString dragged = s.listed().at(1);
        const QPoint handle = viewport.mapTo(&s.sidebar, shownRow(list, dragged)->layout.handle.center());
        // For the edge, 4 points above the viewport's bottom, where the drag scrolls by itself.
        // For the wheel and the key, 60 below the handle, where the pointer stays at rest.
        const QPoint held(handle.x(), way == u"edge" ? viewport.mapTo(&s.sidebar, QPoint(0, viewport.height() - 4)).y()
                                                     : handle.y() + 60);
        QTest::mousePress(&window, Qt::LeftButton, {}, handle);
        moveInSteps(window, handle, held);
        QVERIFY(s.state.dropTarget());
        if (way == u"wheel")
            turnWheel(window, held, -1);
        else if (way == u"Page Up")
            QTest::keyClick(&window, Qt::Key_PageUp);
        else
            QTRY_COMPARE(scroll.value(), scroll.maximum());
        // At least three rows have passed, so other rows lie under the pointer than when it last
        // moved, and an outdated target would show.
        QVERIFY(scroll.value() >= 3 * WatchListRowLayout::height());

        // The bar lies on the row boundary nearest the pointer.
        const int pointer = viewport.mapFrom(&s.sidebar, held).y();
        const QList<int> bar = dropBarLines(s);
        // A pointer is never more than half a row from the nearest boundary; 2 more allow for the
        // bar's own thickness. With rows 50 high the bar may be 27 away.
        QVERIFY2(!bar.isEmpty() && std::abs(bar.first() - pointer) <= WatchListRowLayout::height() / 2 + 2,
                 qPrintable(QStringLiteral("the bar at %1, the pointer at %2").arg(bar.value(0, -1)).arg(pointer)));
        // Read before the release, which clears both.
        const QString target = s.state.dropTarget().value_or(QString());
        const bool after = s.state.dropAfter();
        QTest::mouseRelease(&window, Qt::LeftButton, {}, held);
        const QStringList order = s.fixture.store.favoriteOrder();
        // Dropped after the target, the row follows it directly; dropped before, it stands one
        // place ahead.
        QCOMPARE(order.indexOf(dragged), order.indexOf(target) + (after ? 1 : -1));
    }

    // Held at the bottom, a drag scrolls to the end of the list and rests there: scrolled up
    // under the held drag, the list stays.
    void aDragRestsAtTheEndOfTheList()
    {
        Sidebar s(manyFavourites(40));
        WatchList &list = *s.sidebar.list();
        QScrollBar *scroll = list.verticalScrollBar();
        const QPoint handle = shownRow(list, s.listed().at(1))->layout.handle.center();
        const QPoint nearBottom(handle.x(), list.viewport()->height() - 4);
        mouse(list, QEvent::MouseButtonPress, handle);
        mouse(list, QEvent::MouseMove, nearBottom);
        QTRY_COMPARE(scroll->value(), scroll->maximum());
        // Three rows short of the end, so there is room to scroll down again if the drag were
        // still at it.
        const int up = scroll->maximum() - 3 * WatchListRowLayout::height();
        scroll->setValue(up);
        QTest::qWait(300);
        // The button is still held and the pointer still in the scrolling zone; reaching the end
        // must have stopped the scrolling.
        QCOMPARE(scroll->value(), up);
        // Moved again, the pointer scrolls on.
        mouse(list, QEvent::MouseMove, nearBottom + QPoint(0, 1));
        // A move of a single point is enough to start the scrolling anew.
        QTRY_COMPARE(scroll->value(), scroll->maximum());
        mouse(list, QEvent::MouseButtonRelease, nearBottom + QPoint(0, 1));
    }

    // A held key's repeats step as fast as they come, each at once.
    void everyPageDownStepsAtOnce()
    {
        const QStringList favourites = manyFavourites(2000);
        Sidebar s(favourites);
        s.sidebar.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&s.sidebar));
        s.fixture.store.select(favourites.first());
        for (int press = 1; press <= 60; ++press) {
            QTest::keyClick(s.sidebar.windowHandle(), Qt::Key_PageDown);
            // Checked right after the key with no wait, so a step put off to a timer or merged
            // with the next would fail. Starting from index 0, press n selects index n.
            QCOMPARE(s.fixture.store.selected(), favourites.at(press));
        }
        // Goes back from index 60 by the same steps and ends on the first row.
        for (int press = 59; press >= 0; --press) {
            QTest::keyClick(s.sidebar.windowHandle(), Qt::Key_PageUp);
            QCOMPARE(s.fixture.store.selected(), favourites.at(press));
        }
        // Off while nothing is listed.
        s.state.setMarket(QStringLiteral("ETF"));
        // No favourite is an ETF, so the key finds nothing to step to and the selection stays at
        // the first row.
        QTest::keyClick(s.sidebar.windowHandle(), Qt::Key_PageDown);
        QCOMPARE(s.fixture.store.selected(), favourites.first());
    }

    void pageUpAndDownKeepTheSelectionInView()
    {
        Sidebar s(manyFavourites(200));
        WatchList &list = *s.sidebar.list();
        // The whole row must lie inside the viewport; one cut off at an edge does not count.
        const auto inView = [&list](const QString &symbol) {
            const auto row = list.rowLayout(symbol);
            return row && list.viewport()->rect().contains(row->row);
        };
        s.fixture.store.select(QStringLiteral("sz000000"));
        // Three more steps than there are rows in view, so the selection must leave the first
        // screenful: with 12 rows in view it ends at index 15.
        const int pages = int(s.listed().size()) + 3;
        for (int i = 0; i < pages; ++i)
            QTest::mouseClick(s.sidebar.nextButton(), Qt::LeftButton);
        QCOMPARE(s.fixture.store.selected(), manyFavourites(200).at(pages));
        QVERIFY(list.verticalScrollBar()->value() > 0);
        QVERIFY(inView(s.fixture.store.selected()));
        // Back up past the top wraps to the last row, at the bottom of the list.
        s.fixture.store.select(QStringLiteral("sz000000"));
        // Chosen through the store and not by a button, the row is brought into view all the same.
        QVERIFY(inView(QStringLiteral("sz000000")));
        QTest::mouseClick(s.sidebar.previousButton(), Qt::LeftButton);
        QCOMPARE(s.fixture.store.selected(), manyFavourites(200).last());
        QVERIFY(inView(s.fixture.store.selected()));
        QCOMPARE(list.verticalScrollBar()->value(), list.verticalScrollBar()->maximum());
    }

    void theRowMenuOffersMovesThatApply_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<bool>("sorted");
        QTest::addColumn<QList<bool>>("enabled"); // 置顶, 上移, 下移
        // To the top and up need a row above, down needs one below. Sorted by change, the custom
        // order is frozen and all three are off, even for the middle row.
        QTest::newRow("first") << "sh600000" << false << QList<bool>{false, false, true};
        QTest::newRow("middle") << "sh600519" << false << QList<bool>{true, true, true};
        QTest::newRow("last") << "sz000001" << false << QList<bool>{true, true, false};
        QTest::newRow("sorted by change") << "sh600519" << true << QList<bool>{false, false, false};
    }

    void theRowMenuOffersMovesThatApply()
    {
        QFETCH(QString, symbol);
        QFETCH(bool, sorted);
        QFETCH(QList<bool>, enabled);
        Sidebar s({"sh600000", "sh600519", "sz000001"});
        // Set before the menu is made, so the menu finds the sort order in place when it is built.
        s.state.setSortByChange(sorted);
        WatchListRowMenu menu(s.state, {symbol, symbol}, [](const QString &) {});
        const QList<QAction *> actions = menu.actions();
        QCOMPARE(actions.first()->text(), QStringLiteral("分组"));
        QVERIFY(actions.first()->isEnabled());
        QVERIFY(actions.first()->menu());
        // No group is shown here, so the entry is missing altogether and not merely disabled.
        QVERIFY(!action(menu, QStringLiteral("移出当前分组")));
        QCOMPARE(action(menu, QStringLiteral("置顶"))->isEnabled(), enabled[0]);
        QCOMPARE(action(menu, QStringLiteral("上移"))->isEnabled(), enabled[1]);
        QCOMPARE(action(menu, QStringLiteral("下移"))->isEnabled(), enabled[2]);
    }

    void theRowMenuMovesRowsAndPinsTheMenuBar()
    {
        Sidebar s({"sh600000", "sh600519", "sz000001"});
        WatchListRowMenu last(s.state, {"sz000001", "sz000001"}, [](const QString &) {});
        action(last, QStringLiteral("置顶"))->trigger();
        QCOMPARE(s.listed(), (QStringList{"sz000001", "sh600000", "sh600519"}));
        // After the pin this row is second, no longer first, so moving it down swaps it with
        // sh600519 and makes it last.
        WatchListRowMenu middle(s.state, {"sh600000", "sh600000"}, [](const QString &) {});
        action(middle, QStringLiteral("下移"))->trigger();
        QCOMPARE(s.listed(), (QStringList{"sz000001", "sh600519", "sh600000"}));

        // Puts both settings opposite to what pinning needs, so the action has to change them. The
        // reset that follows drops these writes from the record.
        s.fixture.store.setMenuBarRotates(true);
        s.fixture.store.setMenuBarVisible(false);
        s.fixture.reset();
        action(middle, QStringLiteral("菜单栏固定显示"))->trigger();
        // Compares the whole record: each setting is saved once, rotation first, then the symbol,
        // then visibility.
        QCOMPARE(s.fixture.writes, (QStringList{"menuBarRotates", "menuBarSymbol", "menuBarVisible"}));
        QVERIFY(!s.fixture.store.menuBarRotates());
        QCOMPARE(s.fixture.store.menuBarSymbol(), QStringLiteral("sh600000"));
        QVERIFY(s.fixture.store.menuBarVisible());
    }

    void aShownGroupCanLoseTheRow()
    {
        Sidebar s({"sh600000", "sh600519"});
        const QString group = *s.fixture.store.createGroup(QStringLiteral("银行"));
        s.fixture.store.setMembership({"sh600000", "sh600000"}, group, true);
        s.fixture.store.setMembership({"sh600519", "sh600519"}, group, true);
        // The group must be shown before the menu is built, since the entry to leave it is offered
        // only for a shown group.
        s.fixture.store.setSidebarGroupID(group);
        WatchListRowMenu menu(s.state, {"sh600000", "sh600000"}, [](const QString &) {});
        action(menu, QStringLiteral("移出当前分组"))->trigger();
        QCOMPARE(s.listed(), QStringList{"sh600519"});
        // The row leaves the group and with it the list, but it stays a favourite.
        QVERIFY(s.fixture.store.favorites().contains("sh600000"));
    }
};

QTEST_MAIN(TestWatchListSidebar)
#include "tst_watchlistsidebar.moc"
