/*
 * Checks the menu that puts one instrument into the store's groups and takes it out again. A test
 * builds the menu over a fresh fixture store, triggers items or changes the store directly, and
 * compares the menu's items or the store's content. A store change replaces the items, so settle()
 * has to run before they are read or looked up again.
 */
#include "../../../stores/market/MarketStoreFixture.h"
#include "views/groups/ui/GroupMembershipMenu.h"

#include <QCoreApplication>
#include <QTest>

namespace {

const Instrument moutai{QStringLiteral("sh600519"), QStringLiteral("贵州茅台")};

// Old items are deleted after the event that replaced them.
void settle()
{
    // Naming DeferredDelete has Qt deliver those events at once, and the null receiver takes in
    // every object. The tests do not return to an event loop between their steps, so replaced
    // items could otherwise still be listed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Gives the first item with exactly this text, or null. The pointer lasts only until the items are
// replaced, so tests look the item up anew for each trigger.
QAction *item(const QMenu &menu, const QString &text)
{
    for (QAction *action : menu.actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

// "text ✓" for checked groups, "—" for the separator.
QStringList shown(const QMenu &menu)
{
    QStringList items;
    for (const QAction *action : menu.actions())
        items.append(action->isSeparator() ? QStringLiteral("—")
                                           : action->text() + (action->icon().isNull() ? "" : " ✓"));
    return items;
}

} // namespace

class TestGroupMembershipMenu : public QObject
{
    Q_OBJECT

private slots:
    void listsEveryGroupWithTheMembersChecked()
    {
        MarketStoreFixture fixture;
        MarketStore &store = fixture.store;
        const QString banks = *store.createGroup(QStringLiteral("银行"));
        store.createGroup(QStringLiteral("R&D"));
        const QString liquor = *store.createGroup(QStringLiteral("白酒"));
        store.setMembership(moutai, liquor, true);
        GroupMembershipMenu menu(store, moutai, {});
        QCOMPARE(menu.title(), QStringLiteral("分组"));
        // A single ampersand in a menu text marks a mnemonic, so the name has to be doubled to
        // "R&&D" to read as R&D.
        QCOMPARE(shown(menu), (QStringList{"银行", "R&&D", "白酒 ✓", "—", "管理分组…"}));

        // The items follow the store, also for changes made elsewhere.
        store.setMembership(moutai, banks, true);
        settle();
        QCOMPARE(shown(menu), (QStringList{"银行 ✓", "R&&D", "白酒 ✓", "—", "管理分组…"}));
    }

    void choosingAGroupJoinsThenLeavesIt()
    {
        MarketStoreFixture fixture;
        MarketStore &store = fixture.store;
        const QString liquor = *store.createGroup(QStringLiteral("白酒"));
        const QString other = *store.createGroup(QStringLiteral("核心"));
        GroupMembershipMenu menu(store, moutai, {});
        QVERIFY(!store.favorites().contains(moutai.symbol));

        item(menu, QStringLiteral("白酒"))->trigger();
        settle();
        QCOMPARE(store.groupSymbols(liquor), QStringList{moutai.symbol});
        // Joining a group also makes the instrument a favourite, which it was not before the
        // trigger.
        QVERIFY(store.favorites().contains(moutai.symbol));
        QCOMPARE(store.favoriteOrder(), QStringList{moutai.symbol});
        store.setMembership(moutai, other, true);
        settle();

        item(menu, QStringLiteral("白酒"))->trigger();
        settle();
        QVERIFY(store.groupSymbols(liquor).isEmpty());
        QCOMPARE(store.groupSymbols(other), QStringList{moutai.symbol});
        // Leaving is not the reverse of joining: the instrument stays a favourite, and its other
        // group keeps it.
        QVERIFY(store.favorites().contains(moutai.symbol));
        QCOMPARE(shown(menu), (QStringList{"白酒", "核心 ✓", "—", "管理分组…"}));
    }

    void withoutGroupsItOnlyOpensTheManager()
    {
        MarketStoreFixture fixture;
        QStringList opened;
        GroupMembershipMenu menu(fixture.store, moutai, [&opened](const QString &id) { opened.append(id); });
        QCOMPARE(shown(menu), (QStringList{"—", "管理分组…"}));
        item(menu, QStringLiteral("管理分组…"))->trigger();
        QCOMPARE(opened, QStringList{"groups"});

        // It leaves the group the manager edits as it is.
        const QString first = *fixture.store.createGroup(QStringLiteral("甲"));
        fixture.store.createGroup(QStringLiteral("乙"));
        // The older of the two groups is set, so a jump to the newest one would be noticed as
        // well.
        fixture.store.setEditingGroupID(first);
        settle();
        item(menu, QStringLiteral("管理分组…"))->trigger();
        QCOMPARE(fixture.store.editingGroupID(), first);
        QCOMPARE(opened.size(), 2);
    }
};

QTEST_MAIN(TestGroupMembershipMenu)
#include "tst_groupmembershipmenu.moc"
