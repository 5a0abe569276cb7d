/*
 * Drives a GroupSwitcher and its search panel in a shown window, by clicks, keys and direct store
 * changes, and checks the tabs, the selection, the sizes and where the popup lands. The Switcher
 * helper holds the store, the window and the log of opened ids for one test. The selection lives
 * in the store's sidebar group id, so a click is checked by reading the store, and a store change
 * by reading the tabs. Keys and laid-out geometry need show() first, and main() sets up the small
 * screen before the application exists.
 */
#include "../../../stores/market/MarketStoreFixture.h"
#include "ScreenRoom.h"
#include "SmallScreens.h"
#include "market/theme/Palette.h"
#include "views/groups/ui/GroupSearchPanel.h"
#include "views/groups/ui/GroupSwitcher.h"
#include "views/groups/ui/GroupTabButton.h"
#include "views/theme/LiteralText.h"
#include "views/theme/TerminalPalette.h"
#include "views/theme/ui/PlainButton.h"
#include "views/theme/ui/SymbolView.h"
#include "views/theme/ui/TerminalButton.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A store with three favourites and `groups` groups "G1" … named "组 1" …, and a switcher
// over the sidebar's group in a shown, active window.
struct Switcher
{
    Switcher(int groups, bool compact, bool fitsContent = false, const QString &prefix = QStringLiteral("组 "))
    {
        fixture.watch({"sh600519", "nf_RB0", "hf_CL"});
        QList<WatchlistGroup> list;
        // Group i holds the first i % 3 of the two symbols: G1 has one, G2 has two, G3 has none,
        // G4 has one again.
        for (int i = 1; i <= groups; ++i)
            list.append({QStringLiteral("G%1").arg(i), prefix + QString::number(i), QStringList{"sh600519", "hf_CL"}.mid(0, i % 3)});
        fixture.store.setGroups(list);
        // No group has this id, so a test can tell whether the manage button wrote the editing
        // group or left it alone.
        fixture.store.setEditingGroupID(QStringLiteral("before"));
        // The switcher gets its selection as a getter, a setter and the signal for changes, here
        // all for the sidebar's group. The last argument only logs what would be opened.
        switcher = new GroupSwitcher(fixture.store,
                                     {[this] { return fixture.store.sidebarGroupID(); },
                                      [this](const QString &id) { fixture.store.setSidebarGroupID(id); },
                                      &MarketStore::sidebarGroupIDChanged},
                                     compact, fitsContent, [this](const QString &id) { opened.append(id); });
        auto *column = new QVBoxLayout(&window);
        // The alignment keeps the switcher at its own preferred size in the corner; without it the
        // layout would stretch it across the window and the fitted widths could not be measured.
        column->addWidget(switcher, 0, Qt::AlignLeft | Qt::AlignTop);
        column->addStretch();
    }

    void show(int width = 280)
    {
        window.resize(width, 300);
        window.show();
        // Qt matches window shortcuts only in an active window, so a key sent before the wait
        // below has ended could be lost.
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }

    // Moves the switcher's top left corner to `to` (global) and opens the search there, which
    // must stay on the screen and off the switcher.
    void openSearchAt(QPoint to)
    {
        const QRect before(switcher->mapToGlobal(QPoint(0, 0)), switcher->size());
        // The window moves by as much as the switcher is off its target: from (110, 60) to (310,
        // 100) is a move of (200, 40), whatever the margins and the window frame.
        window.move(window.pos() + to - before.topLeft());
        // A window system may carry out a move later, so the position is polled rather than read
        // once.
        QTRY_COMPARE(switcher->mapToGlobal(QPoint(0, 0)), to);
        GroupSearchPanel *panel = switcher->searchPanel();
        switcher->searchButton()->click();
        QVERIFY(QTest::qWaitForWindowExposed(panel));
        const QRect room = primaryRoom();
        QVERIFY2(room.contains(panel->frameGeometry()), qPrintable(frameAgainst(*panel, room)));
        // The switcher now lies at `to` with the size measured before the move.
        QVERIFY(!panel->frameGeometry().intersects(QRect(to, before.size())));
    }

    QString selected() const { return fixture.store.sidebarGroupID(); }
    QStringList names() const
    {
        QStringList names;
        for (const GroupTabButton *tab : switcher->tabs())
            names.append(tab->nameLabel()->text());
        return names;
    }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers) { QTest::keyClick(&window, key, modifiers); }

    // Members are destroyed in reverse order, so the window, which owns the switcher through its
    // layout, goes while the store the switcher follows is still alive. Keep the fixture declared
    // before the window.
    MarketStoreFixture fixture;
    QWidget window;
    GroupSwitcher *switcher = nullptr;
    QStringList opened;
};

const Qt::KeyboardModifiers ctrlAlt = Qt::ControlModifier | Qt::AltModifier;

// What one search row shows: its mark, name and count.
struct SearchRow
{
    Symbol mark;
    QString name;
    QString count;
};

SearchRow shown(const PlainButton *row)
{
    // Relies on the name label coming before the count label among the children of the row's face.
    const QList<QLabel *> labels = row->face()->findChildren<QLabel *>();
    return {row->face()->findChild<SymbolView *>()->symbol(), labels.value(0)->text(), labels.value(1)->text()};
}

} // namespace

class TestGroupSwitcher : public QObject
{
    Q_OBJECT

private slots:
    // Set before the first widget is made, so that all tests see the same colours.
    void initTestCase() { QApplication::setPalette(terminalPalette()); }

    void withoutGroupsThereIsOneTabAndNoStepping()
    {
        Switcher s(0, true);
        s.show();
        QCOMPARE(s.names(), QStringList{"全部自选"});
        QVERIFY(s.switcher->tabs().first()->selected());
        QVERIFY(!s.switcher->previousButton()->isEnabled());
        QVERIFY(!s.switcher->nextButton()->isEnabled());
        s.fixture.reset();
        s.key(Qt::Key_Left, ctrlAlt);
        s.key(Qt::Key_Right, ctrlAlt);
        // A step round a single tab would end where it began, so the shortcuts must not even
        // announce a change.
        QCOMPARE(s.fixture.signalCounts().value("sidebarGroupIDChanged"), 0);
        QCOMPARE(s.switcher->tabArea()->height(), 32);
    }

    void compactGridShowsAtMostThreeRows_data()
    {
        QTest::addColumn<int>("groups");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("scrolls");
        // The favourites add a tab: 2 groups make 3 tabs in 2 rows, 64 px, and 6 groups make 7
        // tabs in 4 rows, of which 3 show and the rest is scrolled to.
        QTest::newRow("three tabs") << 2 << 64 << false;
        QTest::newRow("seven tabs") << 6 << 96 << true;
    }

    void compactGridShowsAtMostThreeRows()
    {
        QFETCH(int, groups);
        QFETCH(int, height);
        QFETCH(bool, scrolls);
        Switcher s(groups, true);
        s.show();
        QCOMPARE(s.switcher->tabArea()->height(), height);
        QCOMPARE(s.switcher->tabArea()->verticalScrollBar()->maximum() > 0, scrolls);
        // Two equal columns across the width.
        const QList<GroupTabButton *> tabs = s.switcher->tabs();
        QCOMPARE(tabs[0]->y(), tabs[1]->y());
        // An odd width cannot be halved evenly, so the columns may differ by a pixel.
        QVERIFY(std::abs(tabs[0]->width() - tabs[1]->width()) <= 1);
        QVERIFY(tabs[2]->y() >= tabs[0]->y() + 32);
        // The selected tab is brought as near the middle of the grid as the scrolling goes.
        s.fixture.store.setSidebarGroupID(QStringLiteral("G%1").arg(groups));
        const QScrollBar *bar = s.switcher->tabArea()->verticalScrollBar();
        const int centre = tabs.last()->geometry().center().y();
        // The tab's centre less half the viewport, kept within the bar's range. With rows of
        // exactly 32 px, the seventh tab has its centre near 112; 112 - 48 = 64 is past the end,
        // 128 - 96 = 32, so the bar stops at 32. With three tabs the range is empty and the value
        // stays 0.
        QCOMPARE(bar->value(), std::clamp(centre - s.switcher->tabArea()->viewport()->height() / 2, 0, bar->maximum()));
        QCOMPARE(bar->value() > 0, scrolls);
    }

    void tabsShowNameAndCountAndFollowTheSelection()
    {
        Switcher s(2, true);
        s.show();
        const QList<GroupTabButton *> tabs = s.switcher->tabs();
        QCOMPARE(s.names(), (QStringList{"全部自选", "组 1", "组 2"}));
        QCOMPARE(tabs[0]->countLabel()->text(), "3");
        // G2 holds 2 % 3 = 2 symbols; the 3 above are the favourites.
        QCOMPARE(tabs[2]->countLabel()->text(), "2");
        QCOMPARE(tabs[1]->toolTip(), literalToolTip("组 1"));
        QCOMPARE(tabs[1]->accessibleName(), "切换分组：组 1");

        QTest::mouseClick(tabs[2], Qt::LeftButton);
        QCOMPARE(s.selected(), "G2");
        QVERIFY(tabs[2]->selected());
        QVERIFY(!tabs[0]->selected());
        QCOMPARE(tabs[2]->nameLabel()->palette().color(QPalette::WindowText), Palette::accent());
        QVERIFY(tabs[2]->nameLabel()->font().weight() > QFont::Normal);
        QVERIFY(tabs[0]->nameLabel()->palette().color(QPalette::WindowText) != Palette::accent());

        // Changed elsewhere; a selection naming no group highlights nothing.
        s.fixture.store.setSidebarGroupID(QStringLiteral("G1"));
        // A change of selection keeps the buttons, so the pointers fetched at the start still
        // serve here.
        QVERIFY(tabs[1]->selected());
        s.fixture.store.setSidebarGroupID(QStringLiteral("gone"));
        for (const GroupTabButton *tab : tabs)
            QVERIFY(!tab->selected());

        // New groups and favourites rebuild the tabs.
        s.fixture.store.createGroup(QStringLiteral("新组"));
        // The tabs are fetched again from here on, because a rebuild does not keep the old buttons
        // and `tabs` must not be used any more.
        QCOMPARE(s.names().last(), "新组");
        s.fixture.store.setFavoriteOrder({"sh600519"});
        QCOMPARE(s.switcher->tabs().first()->countLabel()->text(), "1");
    }

    void previousAndNextWrapAround()
    {
        Switcher s(2, false);
        s.show(600);
        // The selection starts on the favourites, the first of three tabs, so a step back wraps to
        // the last.
        s.key(Qt::Key_Left, ctrlAlt);
        QCOMPARE(s.selected(), "G2");
        s.key(Qt::Key_Right, ctrlAlt);
        QCOMPARE(s.selected(), "");
        QTest::mouseClick(s.switcher->nextButton(), Qt::LeftButton);
        QCOMPARE(s.selected(), "G1");
        s.fixture.store.setSidebarGroupID(QStringLiteral("gone"));
        // An id that names no group steps as if from the favourites: index 0 + 1 is G1.
        s.key(Qt::Key_Right, ctrlAlt);
        QCOMPARE(s.selected(), "G1");
        QCOMPARE(s.switcher->previousButton()->toolTip(), "上一分组 Ctrl+Alt+←");
        QCOMPARE(s.switcher->nextButton()->accessibleName(), "下一分组");
    }

    void manageOpensTheGroupManagerForTheShownGroup()
    {
        Switcher s(2, true);
        s.show();
        QTest::mouseClick(s.switcher->manageButton(), Qt::LeftButton);
        QCOMPARE(s.opened, QStringList{"groups"});
        // The favourites are no group that could be edited, so the id set by the helper stays.
        QCOMPARE(s.fixture.store.editingGroupID(), "before");
        s.fixture.store.setSidebarGroupID(QStringLiteral("G2"));
        QTest::mouseClick(s.switcher->manageButton(), Qt::LeftButton);
        QCOMPARE(s.opened, (QStringList{"groups", "groups"}));
        QCOMPARE(s.fixture.store.editingGroupID(), "G2");
        QCOMPARE(s.switcher->manageButton()->toolTip(), "管理分组");
    }

    void fittedStripGrowsWithItsTabsUpTo320()
    {
        Switcher few(1, false, true);
        // Not shown yet, the strip has no measured tabs, and its limit is the 160 that
        // stripWidthLimit() gives without a width.
        QCOMPARE(few.switcher->tabArea()->maximumWidth(), 160);
        few.show(900);
        const int row = few.switcher->tabArea()->widget()->sizeHint().width();
        QVERIFY(row < 160);
        QCOMPARE(few.switcher->tabsWidth(), row);
        // Two short tabs need less than 160, and the strip takes just their width instead of
        // keeping the starting limit.
        QCOMPARE(few.switcher->tabArea()->width(), row);

        Switcher many(8, false, true, QStringLiteral("一个很长的分组名称 "));
        many.show(900);
        QVERIFY(many.switcher->tabsWidth() > 500);
        // The tabs want more than 500, so the upper limit of 320 holds and the rest has to scroll.
        QCOMPARE(many.switcher->tabArea()->width(), 320);
        QScrollBar *bar = many.switcher->tabArea()->horizontalScrollBar();
        QVERIFY(bar->maximum() > 0);
        // The chosen tab scrolls to the middle.
        many.fixture.store.setSidebarGroupID(QStringLiteral("G5"));
        const int centre = many.switcher->tabs()[5]->geometry().center().x();
        // Index 5 is G5, since the favourites take index 0. Half of the 320-px strip is 160, so a
        // centred tab has its centre 160 past the bar's value, give or take a pixel of rounding.
        QVERIFY(std::abs(centre - bar->value() - 160) <= 1);
        many.fixture.store.setSidebarGroupID(QString());
        // The centre of the first tab lies less than 160 px into the row, so centring it would
        // need a negative value and the bar stops at 0.
        QCOMPARE(bar->value(), 0);

        // Unfitted: as wide as it is given.
        Switcher wide(8, false, false, QStringLiteral("一个很长的分组名称 "));
        // The helper's layout holds the switcher at its preferred size, so only a minimum width
        // makes it wide enough to pass 320.
        wide.switcher->setMinimumWidth(800);
        wide.show(900);
        QVERIFY(wide.switcher->tabArea()->width() > 320);
    }

    void searchFiltersByNameAndSwitches()
    {
        Switcher s(0, false);
        s.fixture.store.setGroups({{"T", "TECH Stocks", {"sh600519", "nf_RB0", "hf_CL"}},
                                   {"M", "MyTech", {"hf_CL"}},
                                   {"E", "能源", {}}});
        // A group in the middle of the list is selected, so that the check mark is expected on a
        // row that is neither first nor last.
        s.fixture.store.setSidebarGroupID(QStringLiteral("M"));
        s.show(600);
        GroupSearchPanel *panel = s.switcher->searchPanel();
        QVERIFY(!panel->isVisible());

        s.key(Qt::Key_K, Qt::ControlModifier);
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->field()->text(), "");
        QCOMPARE(panel->rows().size(), 4);
        // The panel is a window of its own with its geometry in screen coordinates, so the
        // switcher's lower edge has to be mapped to the screen before the two compare.
        QVERIFY(panel->geometry().top() >= s.switcher->mapToGlobal(QPoint(0, s.switcher->height())).y());
        // Row 0 is the favourites, so the groups start at row 1 and the selected "M" is row 2.
        const SearchRow tech = shown(panel->rows()[1]);
        QCOMPARE(tech.mark, Symbol::folder);
        QCOMPARE(tech.name, "TECH Stocks");
        QCOMPARE(tech.count, "3 个品种");
        QCOMPARE(shown(panel->rows()[2]).mark, Symbol::checkmark);

        QTest::keyClicks(panel->field(), "tech");
        QCOMPARE(panel->rows().size(), 2);
        QCOMPARE(shown(panel->rows()[0]).name, "TECH Stocks");
        QCOMPARE(shown(panel->rows()[1]).name, "MyTech");
        // isHidden() tells whether the notice itself was hidden; isVisible() would also depend on
        // the widgets around it.
        QVERIFY(panel->emptyNotice()->isHidden());

        // No match: the notice, and Return changes nothing.
        panel->field()->setText(QStringLiteral("zz"));
        QVERIFY(panel->rows().isEmpty());
        QVERIFY(!panel->emptyNotice()->isHidden());
        QCOMPARE(panel->emptyNotice()->text(), "没有匹配的分组");
        QTest::keyClick(panel->field(), Qt::Key_Return);
        QVERIFY(panel->isVisible());
        QCOMPARE(s.selected(), "M");

        // Closing keeps the query; opening again empties it.
        QTest::mouseClick(panel->closeButton(), Qt::LeftButton);
        QVERIFY(!panel->isVisible());
        QCOMPARE(panel->field()->text(), "zz");
        QTest::mouseClick(s.switcher->searchButton(), Qt::LeftButton);
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->field()->text(), "");

        // Part of "全部自选": Return picks it.
        panel->field()->setText(QStringLiteral("自选"));
        QCOMPARE(panel->rows().size(), 1);
        QTest::keyClick(panel->field(), Qt::Key_Return);
        QVERIFY(!panel->isVisible());
        // Picking the favourites writes their empty id to the store.
        QCOMPARE(s.selected(), "");

        // A row's click switches and closes.
        s.switcher->searchButton()->click();
        // The query is empty again after opening, so all four rows are back and row 3 is "E".
        QTest::mouseClick(panel->rows()[3], Qt::LeftButton);
        QVERIFY(!panel->isVisible());
        QCOMPARE(s.selected(), "E");
        QCOMPARE(s.switcher->searchButton()->toolTip(), "搜索分组 Ctrl+K");
    }

    void aLaterOpeningGrowsWithTheGroupsAddedSince()
    {
        Switcher s(1, false);
        s.show();
        GroupSearchPanel *panel = s.switcher->searchPanel();
        s.switcher->searchButton()->click();
        QVERIFY(QTest::qWaitForWindowExposed(panel));
        // The same panel object serves every opening, so a size kept from this first one would
        // leave too little room for the groups added below.
        const int first = panel->height();
        panel->hide();

        QList<WatchlistGroup> more = s.fixture.store.groups();
        for (int i = 2; i <= 4; ++i)
            more.append({QStringLiteral("G%1").arg(i), QStringLiteral("组 %1").arg(i), {}});
        s.fixture.store.setGroups(more);
        s.switcher->searchButton()->click();
        QVERIFY(QTest::qWaitForWindowExposed(panel));
        QCOMPARE(panel->rows().size(), 5);
        QVERIFY2(panel->height() > first, qPrintable(QStringLiteral("%1 then %2").arg(first).arg(panel->height())));
        // Every row shows without scrolling.
        QCOMPARE(panel->rows().last()->visibleRegion().boundingRect().height(), panel->rows().last()->height());
        const int grown = panel->height();
        panel->hide();

        // Past the list's limit the rows scroll.
        for (int i = 5; i <= 30; ++i)
            more.append({QStringLiteral("G%1").arg(i), QStringLiteral("组 %1").arg(i), {}});
        s.fixture.store.setGroups(more);
        s.switcher->searchButton()->click();
        QVERIFY(QTest::qWaitForWindowExposed(panel));
        QVERIFY(panel->height() > grown);
        // 30 groups make 31 rows, 26 more than before. Growing by less than five rows' height
        // shows that the list stopped at a limit instead of taking them all in.
        QVERIFY(panel->height() < grown + 5 * panel->rows().last()->height());
        QVERIFY(panel->rows().last()->visibleRegion().isEmpty());
    }

    void theSearchOpensOnTheScreenBesideTheSwitcher_data()
    {
        QTest::addColumn<bool>("atTheRight");
        QTest::addColumn<bool>("atTheBottom");
        QTest::newRow("bottom") << false << true;
        QTest::newRow("bottom right") << true << true;
        QTest::newRow("right") << true << false;
    }

    void theSearchOpensOnTheScreenBesideTheSwitcher()
    {
        QFETCH(bool, atTheRight);
        QFETCH(bool, atTheBottom);
        Switcher s(6, false);
        s.show(200);
        // The switcher against the bottom edge, or its right end 100 px past the right edge with
        // its middle on the screen, where the 300-px panel centred under it would cross the edge.
        const QRect room = primaryRoom();
        const QRect switcher(s.switcher->mapToGlobal(QPoint(0, 0)), s.switcher->size());
        // The bounds make the right-hand rows test what they claim. The switcher's middle is at
        // right + 100 - width / 2, which is on the screen only if the width is over 200. A 300-px
        // panel centred there ends 150 further on, past the edge only if the width is under 500.
        QVERIFY(switcher.width() > 200 && switcher.width() < 500);
        // With a room ending at x = 1023 and a switcher 300 px wide, the left edge goes to 823 and
        // the middle to about 973, so a centred panel would reach to about 1123.
        const QPoint to(atTheRight ? room.right() + 100 - switcher.width() : room.left() + 100,
                        atTheBottom ? room.bottom() - 2 - switcher.height() : room.top() + 100);
        s.openSearchAt(to);
        // A failed check inside the helper returns only from the helper, so the test has to stop
        // itself.
        if (QTest::currentTestFailed())
            return;
        GroupSearchPanel *panel = s.switcher->searchPanel();
        // The panel opens below the switcher unless that is at the bottom edge, where it goes
        // above. The helper has already checked that the two do not overlap, so comparing the top
        // edges is enough.
        QCOMPARE(panel->frameGeometry().top() > to.y(), !atTheBottom);
        QCOMPARE(panel->rows().size(), 7);
    }

    void theSearchFitsBesideASwitcherInTheMiddleOfTheScreen_data()
    {
        QTest::addColumn<int>("groups");
        QTest::newRow("no groups") << 0;
        QTest::newRow("6 groups") << 6;
        // 31 rows with the favourites, more than the list shows at once on any opening.
        QTest::newRow("30 groups") << 30;
    }

    // Where the whole panel fits neither above nor below the switcher, it is cut to the taller
    // side; the list must give up the height, not the field or footer.
    void theSearchFitsBesideASwitcherInTheMiddleOfTheScreen()
    {
        QFETCH(int, groups);
        Switcher s(groups, false);
        s.show(200);
        const QRect room = primaryRoom();
        // On a taller screen the panel could fit whole and the checks below would prove nothing,
        // so the small one is made certain first.
        QCOMPARE(room, SmallScreens::small);
        // With the switcher's middle at the screen's middle, the room above and below is about
        // equal, and each side is less than half the height.
        s.openSearchAt({room.left() + 100, room.center().y() - s.switcher->height() / 2});
        if (QTest::currentTestFailed())
            return;
        GroupSearchPanel *panel = s.switcher->searchPanel();
        QCOMPARE(panel->rows().size(), groups + 1);

        // Scrolled to the end, the last row shows whole under the pointer, above the footer.
        auto *list = panel->findChild<QScrollArea *>();
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
        PlainButton *last = panel->rows().last();
        // One point just inside the row's top edge and one just inside its bottom edge. widgetAt()
        // gives the topmost widget there, so a footer lying over the row would be found in its
        // place. A label inside the row may be hit too, hence the ancestor check.
        for (const QPoint at : {QPoint(last->width() / 2, 1), QPoint(last->width() / 2, last->height() - 2)}) {
            QWidget *under = QApplication::widgetAt(last->mapToGlobal(at));
            QVERIFY2(under == last || last->isAncestorOf(under),
                     qPrintable(QStringLiteral("%1 at %2 of the last row")
                                    .arg(under ? under->metaObject()->className() : "nothing")
                                    .arg(at.y())));
        }

        // No match: the notice whole, without a scroll bar.
        panel->field()->setText(QStringLiteral("zz"));
        // The list's layout and its bar settle over a few posted events.
        for (int pass = 0; pass < 3; ++pass)
            QCoreApplication::processEvents();
        QLabel *notice = panel->emptyNotice();
        QVERIFY(notice->isVisible());
        QVERIFY(!list->verticalScrollBar()->isVisible());
        // The full preferred height shows that the notice was not squeezed, and the visible region
        // below that nothing around it cuts it off.
        QCOMPARE(notice->height(), notice->sizeHint().height());
        QCOMPARE(notice->visibleRegion().boundingRect(), notice->rect());
    }
};

// On the usable area of a 1024×600 screen under a desktop panel, where a popup may fit
// neither above nor below its button.
int main(int argc, char *argv[])
{
    // Has to come before the QApplication, which sets up its screens when it is constructed.
    // QTEST_MAIN would leave no place for this call, so main() is written out.
    SmallScreens::use();
    QApplication app(argc, argv);
    TestGroupSwitcher test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_groupswitcher.moc"
