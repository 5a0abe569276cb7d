/*
 * Checks the GroupTabs functions without any widgets: the tab list built from a store, stepping
 * from tab to tab by id, filtering by name, and the size rules. The stepping and matching tests
 * are table-driven: a slot ending in _data fills the rows, and the slot of the same name runs once
 * for each, on tabs made by tabsNamed() instead of a store.
 */
#include "../../stores/market/MarketStoreFixture.h"
#include "ListedNames.h"
#include "views/groups/GroupTabs.h"

#include <QTest>

namespace {

// Mirrors the layout of GroupTabs::of(): the favourites with the empty id first, then one tab per
// name. {"A", "B"} gives the ids "", "id-A" and "id-B", which the expected columns below count on.
QList<WatchlistGroup> tabsNamed(const QStringList &names)
{
    QList<WatchlistGroup> tabs{{QString(), QStringLiteral("全部自选"), {}}};
    for (const QString &name : names)
        tabs.append({QStringLiteral("id-") + name, name, {}});
    return tabs;
}

} // namespace

class TestGroupTabs : public QObject
{
    Q_OBJECT

private slots:
    void favouritesComeFirstThenTheGroupsInOrder()
    {
        MarketStoreFixture f;
        f.watch({"sh600519", "nf_RB0", "hf_CL"});
        // The ids are given out of alphabetical order, so that sorted tabs would fail the check.
        f.store.setGroups({{"B", "能源", {"hf_CL"}}, {"A", "白酒", {"sh600519", "nf_RB0"}}});
        const QList<WatchlistGroup> tabs = GroupTabs::of(f.store);
        QCOMPARE(namesOf(tabs), (QStringList{"全部自选", "能源", "白酒"}));
        QCOMPARE(tabs[0].id, QString());
        QCOMPARE(tabs[0].symbols, (QStringList{"sh600519", "nf_RB0", "hf_CL"}));
        QCOMPARE(tabs[2].symbols.size(), 2);
    }

    void stepped_data()
    {
        QTest::addColumn<QStringList>("groups");
        QTest::addColumn<QString>("selection");
        QTest::addColumn<int>("delta");
        QTest::addColumn<QString>("expected");
        const QStringList two{"A", "B"};
        QTest::newRow("back from all favourites wraps to the last") << two << "" << -1 << "id-B";
        QTest::newRow("on from the last wraps to all favourites") << two << "id-B" << 1 << "";
        QTest::newRow("on") << two << "id-A" << 1 << "id-B";
        QTest::newRow("back") << two << "id-B" << -1 << "id-A";
        // An id found in no tab counts as index 0: a step of 1 lands on index 1, "id-A", and a
        // step of -1 wraps round to index 2, "id-B".
        QTest::newRow("unknown id steps on as from all favourites") << two << "gone" << 1 << "id-A";
        QTest::newRow("unknown id steps back as from all favourites") << two << "gone" << -1 << "id-B";
        QTest::newRow("only all favourites") << QStringList() << "" << 1 << "";
        QTest::newRow("only all favourites, back") << QStringList() << "" << -1 << "";
    }

    void stepped()
    {
        QFETCH(QStringList, groups);
        QFETCH(QString, selection);
        QFETCH(int, delta);
        QFETCH(QString, expected);
        QCOMPARE(GroupTabs::stepped(tabsNamed(groups), selection, delta), expected);
    }

    void matches_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("empty: all") << "" << QStringList{"全部自选", "TECH Stocks", "MyTech", "能源"};
        QTest::newRow("lower case finds any case anywhere") << "tech" << QStringList{"TECH Stocks", "MyTech"};
        QTest::newRow("middle of a name") << "ocK" << QStringList{"TECH Stocks"};
        QTest::newRow("part of all favourites") << "自选" << QStringList{"全部自选"};
        QTest::newRow("nothing") << "zz" << QStringList();
        QTest::newRow("not trimmed") << " tech" << QStringList();
        QTest::newRow("ids are not searched") << "id-" << QStringList();
    }

    void matches()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, expected);
        QCOMPARE(namesOf(GroupTabs::matches(tabsNamed({"TECH Stocks", "MyTech", "能源"}), query)), expected);
    }

    void sizes()
    {
        // Two tabs share a row of 32 px and three rows are the most: 3 tabs take 2 rows, 64 px,
        // while 20 tabs would fill 10 rows but stay at 96.
        const QList<std::pair<int, int>> heights{{1, 32}, {2, 32}, {3, 64}, {4, 64}, {5, 96}, {7, 96}, {20, 96}};
        for (const auto &[tabs, height] : heights)
            QCOMPARE(GroupTabs::compactGridHeight(tabs), height);
        // Without a width the limit is 160; a given width counts itself, up to 320.
        QCOMPARE(GroupTabs::stripWidthLimit(std::nullopt), 160);
        QCOMPARE(GroupTabs::stripWidthLimit(500), 320);
        QCOMPARE(GroupTabs::stripWidthLimit(200), 200);
        QCOMPARE(GroupTabs::countText(3), "3 个品种");
    }
};

QTEST_GUILESS_MAIN(TestGroupTabs)
#include "tst_grouptabs.moc"
