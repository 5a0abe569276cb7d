#include "../../../stores/market/MarketStoreFixture.h"
#include "HandleMouse.h"
#include "Pixels.h"
#include "QuoteBuilders.h"
#include "market/theme/Palette.h"
#include "views/groups/ui/GroupSwitcher.h"
#include "views/groups/ui/GroupTabButton.h"
#include "views/market/MarketViewState.h"
#include "views/market/ui/MarketTabBar.h"
#include "views/market/ui/WatchList.h"
#include "views/market/ui/WatchListEmptyState.h"
#include "views/market/ui/WatchListRow.h"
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
#include <QMenu>
#include <QTest>

namespace {

// A market store, the window's state and the sidebar, recording the windows it opens.
struct Sidebar
{
    explicit Sidebar(const QStringList &favourites)
    {
        fixture.watch(favourites);
        state.setMarket(QStringLiteral("自选"));
        sidebar.resize(280, 700);
        sidebar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sidebar));
    }

    QStringList listed() const
    {
        QStringList symbols;
        for (const WatchListRow *row : sidebar.list()->rows())
            symbols.append(row->instrument().symbol);
        return symbols;
    }

    MarketStoreFixture fixture;
    MarketViewState state{fixture.store, *fixture.preferences};
    QStringList opened;
    WatchListSidebar sidebar{state, [this](const QString &id) { opened.append(id); }};
};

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
        s.state.setMarket(QStringLiteral("A 股"));
        QCOMPARE(s.sidebar.count()->text(), QStringLiteral("2"));
        QCOMPARE(s.listed(), (QStringList{"sh600519", "sz000001"}));
        QTest::mouseClick(s.sidebar.addButton(), Qt::LeftButton);
        QCOMPARE(s.opened, QStringList{"catalog"});
        // The switcher's tabs choose the listed group; its manage button opens the group manager.
        QCOMPARE(s.sidebar.groupSwitcher()->tabs().size(), 1);
        QVERIFY(s.sidebar.groupSwitcher()->tabs().first()->selected());
        s.fixture.store.setGroups({{"G", "港美", {"hf_CL"}}});
        QTest::mouseClick(s.sidebar.groupSwitcher()->tabs().at(1), Qt::LeftButton);
        QCOMPARE(s.fixture.store.sidebarGroupID(), QStringLiteral("G"));
        QCOMPARE(s.listed(), QStringList{"hf_CL"});
        QTest::mouseClick(s.sidebar.groupSwitcher()->manageButton(), Qt::LeftButton);
        QCOMPARE(s.opened, (QStringList{"catalog", "groups"}));
        QCOMPARE(s.fixture.store.editingGroupID(), QStringLiteral("G"));
    }

    void theEmptyListSaysWhyAndOffersAWayBack_data()
    {
        QTest::addColumn<QStringList>("favourites");
        QTest::addColumn<QString>("market");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("offersClear");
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
        QCOMPARE(s.sidebar.searchField()->text(), search);
        if (offersClear) {
            QTest::mouseClick(empty->clearFilter(), Qt::LeftButton);
            QCOMPARE(s.state.market(), QStringLiteral("自选"));
            QCOMPARE(s.sidebar.searchField()->text(), QString());
            QCOMPARE(empty->isVisible(), favourites.isEmpty());
        }
        QTest::mouseClick(empty->browse(), Qt::LeftButton);
        QCOMPARE(s.opened, QStringList{"catalog"});
    }

    void pageUpAndDownStepThroughTheList()
    {
        Sidebar s({"sh600519", "hf_CL", "sz000001"});
        s.state.setMarket(QStringLiteral("ETF"));
        QVERIFY(!s.sidebar.previousButton()->isEnabled());
        QVERIFY(!s.sidebar.nextButton()->isEnabled());
        s.state.setMarket(QStringLiteral("A 股"));
        QVERIFY(s.sidebar.previousButton()->isEnabled());
        QCOMPARE(s.sidebar.previousButton()->shortcut(), QKeySequence(Qt::Key_PageUp));
        QCOMPARE(s.sidebar.nextButton()->shortcut(), QKeySequence(Qt::Key_PageDown));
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
        QCOMPARE(etf->accessibleName(), QStringLiteral("ETF"));
        QTest::mouseClick(etf, Qt::LeftButton);
        QCOMPARE(s.state.market(), QStringLiteral("ETF"));
        QCOMPARE(s.fixture.store.selected(), QStringLiteral("sh510300"));
    }

    void rowsShowQuotesLiterallyAndFailuresPlainly()
    {
        Sidebar s({"sh600519", "sz000001", "sz000002"});
        Quote quote = quoteAt(QStringLiteral("sh600519"), QStringLiteral("2026-03-02 10:00:00"), 101);
        quote.previous = 100;
        quote.name = QStringLiteral("<b>x</b>");
        s.fixture.store.setQuotes({{quote.symbol, quote}});
        s.fixture.store.setFailedSymbols({QStringLiteral("sz000001")});

        WatchListRow *quoted = s.sidebar.list()->row(QStringLiteral("sh600519"));
        QCOMPARE(quoted->nameLabel()->text(), QStringLiteral("<b>x</b>"));
        QCOMPARE(quoted->nameLabel()->textFormat(), Qt::PlainText);
        // The summary takes its new width at the next layout pass.
        QTRY_COMPARE(quoted->summary()->changeLine().text, QStringLiteral("+1.00%"));
        QCOMPARE(quoted->summary()->priceLine().text, QStringLiteral("101.00"));
        QCOMPARE(quoted->summary()->fields().colour, Palette::red());

        WatchListRow *failed = s.sidebar.list()->row(QStringLiteral("sz000001"));
        QCOMPARE(failed->nameLabel()->text(), QStringLiteral("sz000001"));
        QTRY_COMPARE(failed->summary()->changeLine().text, QStringLiteral("更新失败"));
        QCOMPARE(failed->summary()->priceLine().text, QStringLiteral("—"));
        WatchListRow *waiting = s.sidebar.list()->row(QStringLiteral("sz000002"));
        QCOMPARE(waiting->summary()->changeLine().text, QStringLiteral("—"));
        QCOMPARE(waiting->summary()->priceLine().text, QStringLiteral("—"));
    }

    void rowsShowEachMarketsDecimalsAndMoveColours_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<double>("last");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QColor>("colour");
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
        WatchListRow *row = s.sidebar.list()->row(symbol);
        QVERIFY(row);
        QTRY_COMPARE(row->summary()->priceLine().text, price);
        QCOMPARE(row->summary()->fields().colour, colour);
    }

    void quotesUpdateRowsInPlaceAndNewFavouritesAddRows()
    {
        Sidebar s({"sh600519", "sz000001"});
        const QList<WatchListRow *> before = s.sidebar.list()->rows();
        s.fixture.store.setQuotes({{"sz000001", quoteAt("sz000001", "2026-03-02 10:00:00", 12)}});
        s.fixture.store.select(QStringLiteral("sz000001"));
        QCOMPARE(s.sidebar.list()->rows(), before);
        s.fixture.store.toggle(Instrument{"hf_CL", "纽约原油"});
        QCOMPARE(s.listed(), (QStringList{"sh600519", "sz000001", "hf_CL"}));
        QCOMPARE(s.sidebar.list()->rows().mid(0, 2), before);
        QCOMPARE(s.state.rowFrames().size(), 3);

        // The star takes the favourite out and the row goes.
        QTest::mouseClick(before.first()->star(), Qt::LeftButton);
        QCOMPARE(s.listed(), (QStringList{"sz000001", "hf_CL"}));
        QVERIFY(!s.fixture.store.favorites().contains("sh600519"));
        QTest::mouseClick(s.sidebar.list()->row("hf_CL")->body(), Qt::LeftButton);
        QCOMPARE(s.fixture.store.selected(), QStringLiteral("hf_CL"));
    }

    void draggingTheHandleReordersTheRows()
    {
        Sidebar s({"sh600000", "sh600519", "sz000001"});
        QTRY_COMPARE(s.state.rowFrames().size(), 3);
        WatchListRow *last = s.sidebar.list()->row(QStringLiteral("sz000001"));
        const QPoint start = last->geometry().center();
        handleMouse(*last, QEvent::MouseButtonPress, start);
        // Less than 5 points is no drag yet.
        handleMouse(*last, QEvent::MouseMove, start - QPoint(0, 3));
        QCOMPARE(s.state.dropTarget(), std::nullopt);
        handleMouse(*last, QEvent::MouseMove, QPoint(start.x(), -10));
        QCOMPARE(s.state.dropTarget(), std::optional<QString>("sh600000"));
        QVERIFY(!s.state.dropAfter());
        const QImage shown = snapshot(s.sidebar);
        const QRect firstRow = s.sidebar.list()->row("sh600000")->geometry();
        const QPoint topLeft = s.sidebar.list()->widget()->mapTo(&s.sidebar, firstRow.topLeft());
        QVERIFY(containsColour(shown, QRect(topLeft + QPoint(40, 0), QSize(100, 2)), Palette::accent(), 2));
        handleMouse(*last, QEvent::MouseButtonRelease, QPoint(start.x(), -10));
        QCOMPARE(s.fixture.store.favoriteOrder(), (QStringList{"sz000001", "sh600000", "sh600519"}));
        QCOMPARE(s.listed(), (QStringList{"sz000001", "sh600000", "sh600519"}));
        QCOMPARE(s.state.dropTarget(), std::nullopt);
    }

    void sortingByChangeFreezesTheHandles()
    {
        Sidebar s({"sh600000", "sh600519"});
        TerminalMenuButton *sort = s.sidebar.sortMenu();
        QCOMPARE(sort->face()->title(), std::optional<QString>("自定义排序 ↕"));
        WatchListRow *row = s.sidebar.list()->row(QStringLiteral("sh600519"));
        QCOMPARE(row->handle()->toolTip().contains(QStringLiteral("拖动调整自选顺序")), true);
        action(*sort->menu(), QStringLiteral("涨跌幅从高到低"))->trigger();
        QVERIFY(s.state.sortByChange());
        QCOMPARE(sort->face()->title(), std::optional<QString>("涨跌幅 ↓"));
        QVERIFY(row->handle()->testAttribute(Qt::WA_TransparentForMouseEvents));
        QVERIFY(row->handle()->toolTip().contains(QStringLiteral("切换到自定义排序后可拖动")));
        action(*sort->menu(), QStringLiteral("自定义排序"))->trigger();
        QVERIFY(!s.state.sortByChange());
        QVERIFY(!row->handle()->testAttribute(Qt::WA_TransparentForMouseEvents));
    }

    void theRowMenuOffersMovesThatApply_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<bool>("sorted");
        QTest::addColumn<QList<bool>>("enabled"); // 置顶, 上移, 下移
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
        s.state.setSortByChange(sorted);
        WatchListRowMenu menu(s.state, {symbol, symbol}, [](const QString &) {});
        const QList<QAction *> actions = menu.actions();
        QCOMPARE(actions.first()->text(), QStringLiteral("分组"));
        QVERIFY(actions.first()->isEnabled());
        QVERIFY(actions.first()->menu());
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
        WatchListRowMenu middle(s.state, {"sh600000", "sh600000"}, [](const QString &) {});
        action(middle, QStringLiteral("下移"))->trigger();
        QCOMPARE(s.listed(), (QStringList{"sz000001", "sh600519", "sh600000"}));

        s.fixture.store.setMenuBarRotates(true);
        s.fixture.store.setMenuBarVisible(false);
        s.fixture.reset();
        action(middle, QStringLiteral("菜单栏固定显示"))->trigger();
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
        s.fixture.store.setSidebarGroupID(group);
        WatchListRowMenu menu(s.state, {"sh600000", "sh600000"}, [](const QString &) {});
        action(menu, QStringLiteral("移出当前分组"))->trigger();
        QCOMPARE(s.listed(), QStringList{"sh600519"});
        QVERIFY(s.fixture.store.favorites().contains("sh600000"));
    }
};

QTEST_MAIN(TestWatchListSidebar)
#include "tst_watchlistsidebar.moc"
