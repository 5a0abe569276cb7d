/*
 * Checks what the menu bar popover shows and what its controls write: list heights, row texts, the
 * picker's rows and the changes made to the store. Where a store is needed, a fixture watches a
 * few symbols, a MenuBarPopover function is called on its store, and the result is read back from
 * that store. After reset() the fixture's list of writes also shows how many there were and in
 * which order.
 */
#include "../../stores/market/MarketStoreFixture.h"
#include "views/menubar/MenuBarPopover.h"

#include <QTest>

using MenuBarPopover::PickerRow;

class TestMenuBarPopover : public QObject
{
    Q_OBJECT

private slots:
    void heightsOfTheListAndThePicker_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("expected");
        // The list takes 28 for each favourite up to a limit of 150: four give 112, five give 140,
        // and six would give 168 but stop at 150.
        QTest::newRow("no favourites") << MenuBarPopover::rotationListHeight(0) << 0;
        QTest::newRow("four favourites") << MenuBarPopover::rotationListHeight(4) << 112;
        QTest::newRow("five favourites") << MenuBarPopover::rotationListHeight(5) << 140;
        QTest::newRow("six favourites") << MenuBarPopover::rotationListHeight(6) << 150;
        // These heights fit 32 for each choice plus 44, limited to 360: three give 96 + 44 = 140,
        // nine give 332, and ten would give 364.
        QTest::newRow("three choices") << MenuBarPopover::pickerHeight(3) << 140;
        QTest::newRow("nine choices") << MenuBarPopover::pickerHeight(9) << 332;
        QTest::newRow("ten choices") << MenuBarPopover::pickerHeight(10) << 360;
    }

    void heightsOfTheListAndThePicker()
    {
        QFETCH(int, height);
        QFETCH(int, expected);
        QCOMPARE(height, expected);
    }

    void theRotationRowCountsRotatingOfAllFavourites()
    {
        // Without favourites the row still shows both counts instead of an empty text.
        QCOMPARE(MenuBarPopover::rotationCountText(0, 0), QStringLiteral("轮播标的（0/0）"));
        QCOMPARE(MenuBarPopover::rotationCountText(2, 12), QStringLiteral("轮播标的（2/12）"));
    }

    void theSelectionTitleNamesAFixedSymbolOrFollows()
    {
        MarketStoreFixture f;
        f.watch({"sh600519", "sz000001"});
        // Rotation goes off first, because while it runs it decides the title.
        f.store.setMenuBarRotates(false);
        QCOMPARE(MenuBarPopover::selectionTitle(f.store), QStringLiteral("跟随当前品种"));
        f.store.setMenuBarSymbol(QStringLiteral("sz000001"));
        QCOMPARE(MenuBarPopover::selectionTitle(f.store), QStringLiteral("sz000001 · SZ000001"));
        // While the rotation runs the title names the favourite shown, not the fixed one.
        f.store.setMenuBarRotates(true);
        QCOMPARE(MenuBarPopover::selectionTitle(f.store), QStringLiteral("sh600519 · SH600519"));
        // A fixed symbol the store cannot resolve.
        f.store.setMenuBarRotates(false);
        // The store keeps the unknown symbol; it is the title that falls back to following.
        f.store.setMenuBarSymbol(QStringLiteral("sh999999"));
        QCOMPARE(MenuBarPopover::selectionTitle(f.store), QStringLiteral("跟随当前品种"));
    }

    void checkboxesAndTheTwoButtonsWriteTheWholeExclusionSet()
    {
        MarketStoreFixture f;
        f.watch({"sh600519", "sz000001", "sh600036"});
        // One symbol starts out excluded, so the steps below show that a checkbox changes its own
        // symbol and keeps the others.
        f.store.setMenuBarExcluded({QStringLiteral("sh600036")});
        f.reset();

        // False adds to the exclusions, giving sh600036 and sz000001; true then takes sh600036 out
        // and leaves sz000001.
        MenuBarPopover::setRotates(f.store, QStringLiteral("sz000001"), false);
        QCOMPARE(f.store.menuBarExcluded(), (QSet<QString>{"sh600036", "sz000001"}));
        MenuBarPopover::setRotates(f.store, QStringLiteral("sh600036"), true);
        QCOMPARE(f.store.menuBarExcluded(), QSet<QString>{"sz000001"});
        QCOMPARE(f.writes, (QStringList{"menuBarExcluded", "menuBarExcluded"}));

        MenuBarPopover::excludeAll(f.store);
        QCOMPARE(f.store.menuBarExcluded(), (QSet<QString>{"sh600519", "sz000001", "sh600036"}));
        // Excluding every favourite is allowed and simply leaves nothing to rotate.
        QVERIFY(f.store.menuBarRotationItems().isEmpty());
        MenuBarPopover::includeAll(f.store);
        QVERIFY(f.store.menuBarExcluded().isEmpty());
    }

    void thePickerOffersFollowingFirstThenTheAvailableInstruments()
    {
        MarketStoreFixture f;
        f.watch({"sh600519"});
        const QList<PickerRow> rows = MenuBarPopover::pickerRows(f.store);
        QCOMPARE(rows.size(), f.store.availableInstruments().size() + 1);
        // The empty symbol stands for following, and its row is checked because no symbol has been
        // fixed yet.
        QCOMPARE(rows.at(0), (PickerRow{"跟随当前品种", QString(), true}));
        QCOMPARE(rows.at(1), (PickerRow{"sh600519 · SH600519", "sh600519", false}));

        f.reset();
        MenuBarPopover::choose(f.store, QStringLiteral("sh600519"));
        // The rotation ends before the symbol is fixed.
        QCOMPARE(f.writes, (QStringList{"menuBarRotates", "menuBarSymbol"}));
        QVERIFY(!f.store.menuBarRotates());
        // Rows are a snapshot of the store, so they are built again to see the check move from the
        // first row to the second.
        QVERIFY(!MenuBarPopover::pickerRows(f.store).at(0).checked);
        QVERIFY(MenuBarPopover::pickerRows(f.store).at(1).checked);

        // Choosing the first row's empty symbol clears the fixed one.
        MenuBarPopover::choose(f.store, QString());
        QCOMPARE(f.store.menuBarSymbol(), QString());
        QCOMPARE(MenuBarPopover::selectionTitle(f.store), QStringLiteral("跟随当前品种"));
    }

    void quitNamesTheChannel()
    {
        QCOMPARE(MenuBarPopover::quitTitle(false), QStringLiteral("退出 Orvel Market"));
        QCOMPARE(MenuBarPopover::quitTitle(true), QStringLiteral("退出 Orvel Market Dev"));
    }
};

QTEST_GUILESS_MAIN(TestMenuBarPopover)
#include "tst_menubarpopover.moc"
