/*
 * Exercises the group manager, which holds the text fields, the search and the error of the group
 * editor while the groups themselves live in the market store. A test sets a field, calls an
 * action and then reads both sides: the store for what changed, the manager for what the user
 * would see. The edited group is known to the store by its ID, and the manager looks it up there.
 * After that ID is changed from outside, the manager has to be told before its fields follow.
 */
#include "../../stores/market/MarketStoreFixture.h"
#include "ListedNames.h"
#include "views/browse/GroupManager.h"

#include <QTest>

class TestGroupManager : public QObject
{
    Q_OBJECT

private slots:
    void refusedNamesCreateNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("all favourites") << QStringLiteral("全部自选");
        QTest::newRow("blank") << QStringLiteral("  \n ");
        QTest::newRow("empty") << QString();
        // Surrounding blanks and case are ignored when names are compared, so " banks " clashes
        // with the existing "Banks".
        QTest::newRow("taken, other case") << QStringLiteral(" banks ");
    }

    void refusedNamesCreateNothing()
    {
        QFETCH(QString, name);
        MarketStoreFixture fixture;
        fixture.store.createGroup(QStringLiteral("Banks"));
        GroupManager manager(fixture.store);
        manager.newName = name;
        manager.create();
        QCOMPARE(manager.error, QStringLiteral("请输入不重复的分组名称"));
        // The refused text stays as typed, so that it can be corrected, and is not trimmed.
        QCOMPARE(manager.newName, name);
        QCOMPARE(namesOf(fixture.store.groups()), QStringList{"Banks"});
    }

    void aValidNameIsAppendedAndEdited()
    {
        MarketStoreFixture fixture;
        const QString first = *fixture.store.createGroup(QStringLiteral("甲"));
        // The first group is being edited and an old error is showing, so the checks below prove
        // that creating moves the editing to the new group and clears the error.
        fixture.store.setEditingGroupID(first);
        GroupManager manager(fixture.store);
        manager.error = GroupManager::refusedText();
        // The name is stored trimmed: "  白酒 " becomes "白酒".
        manager.newName = QStringLiteral("  白酒 ");
        QVERIFY(manager.canCreate());
        manager.create();
        QCOMPARE(namesOf(fixture.store.groups()), (QStringList{"甲", "白酒"}));
        QCOMPARE(manager.group()->name, QStringLiteral("白酒"));
        QCOMPARE(manager.editedName, QStringLiteral("白酒"));
        QVERIFY(manager.newName.isEmpty());
        QVERIFY(manager.error.isEmpty());

        manager.newName = QStringLiteral(" ");
        QVERIFY(!manager.canCreate());
    }

    void renamingKeepsTheErrorUntilASuccess()
    {
        MarketStoreFixture fixture;
        fixture.store.createGroup(QStringLiteral("Banks"));
        fixture.store.createGroup(QStringLiteral("Liquor"));
        GroupManager manager(fixture.store);
        // Showing the manager loads the edited group's name into the field. Creating a group also
        // makes it the edited one, hence "Liquor", the later of the two.
        manager.shown();
        QCOMPARE(manager.editedName, QStringLiteral("Liquor"));
        // This clashes with the other group, "Banks", by case alone. The rename is refused and the
        // store keeps both names.
        manager.editedName = QStringLiteral("BANKS");
        manager.rename();
        QCOMPARE(manager.error, GroupManager::refusedText());
        QCOMPARE(namesOf(fixture.store.groups()), (QStringList{"Banks", "Liquor"}));
        // Its own name in other case is no clash.
        manager.editedName = QStringLiteral("LIQUOR");
        manager.rename();
        QVERIFY(manager.error.isEmpty());
        QCOMPARE(namesOf(fixture.store.groups()), (QStringList{"Banks", "LIQUOR"}));

        // Another edited group resets the fields and the error.
        manager.error = GroupManager::refusedText();
        manager.search = QStringLiteral("茅台");
        manager.editedName = QStringLiteral("draft");
        fixture.store.setEditingGroupID(fixture.store.groups().first().id);
        // The store's new ID alone does not refresh the fields. This call loads the new group's
        // name over the unsaved draft and drops the error and the search text.
        manager.editedGroupChanged();
        QCOMPARE(manager.editedName, QStringLiteral("Banks"));
        QVERIFY(manager.error.isEmpty());
        QVERIFY(manager.search.isEmpty());

        // No group edited: a rename is refused.
        fixture.store.setEditingGroupID(QString());
        // The name itself would be free, so the refusal comes from the missing group.
        manager.editedName = QStringLiteral("新名");
        manager.rename();
        QCOMPARE(manager.error, GroupManager::refusedText());
    }

    void deletingEditsTheFirstRemainingGroup()
    {
        MarketStoreFixture fixture;
        fixture.store.createGroup(QStringLiteral("A组"));
        fixture.store.createGroup(QStringLiteral("B组"));
        fixture.store.createGroup(QStringLiteral("C组"));
        GroupManager manager(fixture.store);
        // The middle group is chosen on purpose: after its deletion "A组" must be edited, which
        // tells a return to the first group apart from a move to the following one, "C组".
        fixture.store.setEditingGroupID(fixture.store.groups()[1].id);
        QCOMPARE(manager.deleteTitle(), QStringLiteral("删除分组“B组”？"));
        QCOMPARE(GroupManager::deleteMessage(), QStringLiteral("组内品种仍保留在全部自选中。"));
        fixture.store.deleteGroup(manager.group()->id);
        QCOMPARE(namesOf(fixture.store.groups()), (QStringList{"A组", "C组"}));
        QCOMPARE(manager.group()->name, QStringLiteral("A组"));
        // The second call relies on the first having moved the editing on to "C组". With no group
        // left to edit, looking one up would give nothing to take an ID from.
        fixture.store.deleteGroup(manager.group()->id);
        fixture.store.deleteGroup(manager.group()->id);
        QVERIFY(fixture.store.groups().isEmpty());
        QCOMPARE(manager.group(), std::nullopt);
        // Without an edited group the title is still built, with an empty name between the quotes.
        QCOMPARE(manager.deleteTitle(), QStringLiteral("删除分组“”？"));
    }

    void theChecklistSearchesTheFavoritesButTheCountIsTheGroups()
    {
        MarketStoreFixture fixture;
        MarketStore &store = fixture.store;
        store.setInstruments({{"sh600519", "贵州茅台"}, {"sz000858", "五粮液"}, {"sz000001", "平安银行"}});
        store.setFavorites({"sh600519", "sz000858", "sz000001"});
        // This order differs from the order of the instruments above, so the checklist below shows
        // that it follows the favourites' own order.
        store.setFavoriteOrder({"sz000001", "sh600519", "sz000858"});
        const QString liquor = *store.createGroup(QStringLiteral("白酒"));
        const QString other = *store.createGroup(QStringLiteral("核心"));
        store.setEditingGroupID(liquor);
        store.setMembership({"sh600519", "贵州茅台"}, liquor, true);
        store.setMembership({"sh600519", "贵州茅台"}, other, true);
        store.setMembership({"sz000858", "五粮液"}, liquor, true);
        GroupManager manager(store);
        QCOMPARE(symbolsOf(manager.items()), (QStringList{"sz000001", "sh600519", "sz000858"}));
        manager.search = QStringLiteral("  ");
        QCOMPARE(manager.items().size(), 3);
        // These are the pinyin initials of 贵州茅台, so the search also matches names by their
        // initials.
        manager.search = QStringLiteral("gzmt");
        QCOMPARE(symbolsOf(manager.items()), QStringList{"sh600519"});
        manager.search = QStringLiteral("不存在");
        QVERIFY(manager.items().isEmpty());
        // The search matches nothing at this moment, yet the count is still 2: it counts the
        // edited group's members, not the rows listed.
        QCOMPARE(manager.countText(), QStringLiteral("2 个品种"));

        // Unticking leaves this group only.
        store.setMembership({"sh600519", "贵州茅台"}, liquor, false);
        QCOMPARE(store.groupSymbols(liquor), QStringList{"sz000858"});
        QCOMPARE(store.groupSymbols(other), QStringList{"sh600519"});
        QVERIFY(store.favorites().contains("sh600519"));
    }

    void theMonitorTakesAGroupWithMembers()
    {
        MarketStoreFixture fixture;
        MarketStore &store = fixture.store;
        const QString empty = *store.createGroup(QStringLiteral("空组"));
        GroupManager manager(store);
        QStringList opened;
        const auto open = [&opened](const QString &id) { opened.append(id); };
        // A group without members cannot be monitored, and asking anyway neither opens a window
        // nor sets the store's monitor group.
        QVERIFY(!manager.canMonitor());
        manager.monitor(open);
        QVERIFY(opened.isEmpty());
        QVERIFY(store.monitorGroupID().isEmpty());

        store.setMembership({"sh600519", "贵州茅台"}, empty, true);
        QVERIFY(manager.canMonitor());
        manager.monitor(open);
        QCOMPARE(store.monitorGroupID(), empty);
        // The callback receives the name "monitor", not the group's ID. The group travels through
        // the store instead.
        QCOMPARE(opened, QStringList{"monitor"});
    }
};

QTEST_MAIN(TestGroupManager)
#include "tst_groupmanager.moc"
