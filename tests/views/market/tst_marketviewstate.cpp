/*
 * Checks the state behind the market list: which favourites a tab, group and search let through,
 * how they are sorted, and how the selection moves. Tests fill a MarketStoreFixture, build a
 * MarketViewState on its store and preferences, change one setting and read filtered() or the
 * store's selection. The selection and the sidebar group live in the store, while tab, search and
 * sorting belong to the state, so several tests check how a change on one side affects the other.
 */
#include "../../stores/market/MarketStoreFixture.h"
#include "ListedNames.h"
#include "QuoteBuilders.h"
#include "views/market/MarketTabs.h"
#include "views/market/MarketViewState.h"

#include <QTest>

namespace {

// A quote whose change against its previous close is `percent`.
Quote quoteChanging(const QString &symbol, double percent, const QString &name = {})
{
    // With a previous close of 100 the price equals 100 plus the percentage: -3 gives 97, which is
    // a change of -3%.
    Quote quote = quoteAt(symbol, QStringLiteral("2026-03-02 10:00:00"), 100 + percent);
    quote.previous = 100;
    quote.name = name;
    return quote;
}

// One instrument of every market the tabs tell apart.
const QStringList everyMarket{"hf_CL", "nf_RB0", "sh600519", "sh000001", "sz000001", "sh510300", "sz159915",
                              "gb_aapl", "gb_ixic", "rt_hk00700"};

} // namespace

class TestMarketViewState : public QObject
{
    Q_OBJECT

private slots:
    void eachTabListsItsMarket_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("期货") << "期货" << QStringList{"hf_CL", "nf_RB0"};
        // Indices are listed with the shares of their market, here sh000001 and below gb_ixic,
        // while exchange-traded funds have a tab of their own.
        QTest::newRow("A 股") << "A 股" << QStringList{"sh600519", "sh000001", "sz000001"};
        QTest::newRow("ETF") << "ETF" << QStringList{"sh510300", "sz159915"};
        QTest::newRow("海外股票") << "海外股票" << QStringList{"gb_aapl", "gb_ixic", "rt_hk00700"};
        QTest::newRow("自选") << "自选" << everyMarket;
        // "港股" is no tab; Hong Kong shares are listed under "海外股票". An unknown name lists nothing
        // instead of falling back to everything.
        QTest::newRow("unknown tab") << "港股" << QStringList{};
    }

    void eachTabListsItsMarket()
    {
        QFETCH(QString, tab);
        QFETCH(QStringList, listed);
        MarketStoreFixture fixture;
        fixture.watch(everyMarket);
        MarketViewState state(fixture.store, *fixture.preferences);
        state.setMarket(tab);
        QCOMPARE(symbolsOf(state.filtered()), listed);
    }

    void onlyFavouritesOfTheShownGroupAreListed()
    {
        MarketStoreFixture fixture;
        fixture.watch({"sh600519", "sz000001", "sh601318"});
        const QString group = *fixture.store.createGroup(QStringLiteral("银行"));
        fixture.store.setMembership({"sz000001", "sz000001"}, group, true);
        fixture.store.setMembership({"sh601318", "sh601318"}, group, true);
        // Stale: still in the group's list but no longer a favourite.
        fixture.store.setFavorites({"sh600519", "sz000001"});
        MarketViewState state(fixture.store, *fixture.preferences);
        // Set before the tabs are chosen, because a new group switches the state to "自选" by
        // itself.
        fixture.store.setSidebarGroupID(group);
        // The stale member is tried on every tab, so no tab may take the group's list without
        // checking the favourites.
        for (const QString &tab : MarketTabs::all()) {
            state.setMarket(tab);
            QVERIFY2(!symbolsOf(state.filtered()).contains("sh601318"), qPrintable(tab));
        }
        state.setMarket(QStringLiteral("自选"));
        // sh600519 is a favourite outside the group and sh601318 is in the group but no favourite;
        // only sz000001 is both.
        QCOMPARE(symbolsOf(state.filtered()), QStringList{"sz000001"});
    }

    void theSearchMatchesSymbolNameOrTheLiveQuoteName_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("empty") << "" << QStringList{"sh600519", "sz000001", "hf_CL"};
        // Full-width capitals must match the plain lower-case symbol, so both width and case are
        // folded before comparing.
        QTest::newRow("symbol, folded") << "ＳＨ600" << QStringList{"sh600519"};
        QTest::newRow("stored name") << "平安" << QStringList{"sz000001"};
        // The stored name is "纽约原油", so this can match only through the live quote's name "WTI
        // Crude", with case ignored.
        QTest::newRow("only the quote's name") << "crude" << QStringList{"hf_CL"};
        QTest::newRow("quote name, other case") << "WTI" << QStringList{"hf_CL"};
        QTest::newRow("nothing") << "黄金" << QStringList{};
    }

    void theSearchMatchesSymbolNameOrTheLiveQuoteName()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, listed);
        MarketStoreFixture fixture;
        fixture.store.setInstruments({{"sh600519", "贵州茅台"}, {"sz000001", "平安银行"}, {"hf_CL", "纽约原油"}});
        fixture.store.setFavorites({"sh600519", "sz000001", "hf_CL"});
        // The order is set explicitly because the empty search compares the whole list, including
        // its sequence.
        fixture.store.setFavoriteOrder({"sh600519", "sz000001", "hf_CL"});
        fixture.store.setQuotes({{"hf_CL", quoteChanging("hf_CL", 1, "WTI Crude")}});
        MarketViewState state(fixture.store, *fixture.preferences);
        state.setMarket(QStringLiteral("自选"));
        state.setSearch(search);
        QCOMPARE(symbolsOf(state.filtered()), listed);
    }

    void sortingByChangePutsFallsBelowRisesAndUnquotedRowsLast()
    {
        MarketStoreFixture fixture;
        fixture.watch({"sh000001", "sh600000", "sh600519", "sz000001", "sz000002", "sz000003"});
        // sh000001 and sz000002 get no quote, and sh600519 and sz000003 get the same change, to
        // cover missing values and ties.
        fixture.store.setQuotes({{"sh600000", quoteChanging("sh600000", -3)},
                                 {"sh600519", quoteChanging("sh600519", 0.5)},
                                 {"sz000001", quoteChanging("sz000001", 2)},
                                 {"sz000003", quoteChanging("sz000003", 0.5)}});
        MarketViewState state(fixture.store, *fixture.preferences);
        state.setMarket(QStringLiteral("自选"));
        // Before sorting is switched on, the rows keep their stored order whatever their changes
        // are.
        QCOMPARE(symbolsOf(state.filtered()),
                 (QStringList{"sh000001", "sh600000", "sh600519", "sz000001", "sz000002", "sz000003"}));
        // The changes now run 2, 0.5, 0.5, -3, then the rows without a quote. Treating a missing
        // change as 0 would wrongly place those above -3, and an unstable sort could swap the two
        // at 0.5.
        state.setSortByChange(true);
        // Equal changes and rows without one keep the stored order among themselves.
        QCOMPARE(symbolsOf(state.filtered()),
                 (QStringList{"sz000001", "sh600519", "sz000003", "sh600000", "sh000001", "sz000002"}));
    }

    void switchingTabsKeepsARowSelected_data()
    {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("afterwards");
        QTest::newRow("listed selection stays") << "sz159915" << "ETF" << "sz159915";
        QTest::newRow("else the first row") << "hf_CL" << "ETF" << "sh510300";
        // None of the watched symbols belongs to this tab, so there is no first row to move to and
        // the old selection remains, though it is not listed.
        QTest::newRow("an empty tab keeps it") << "hf_CL" << "海外股票" << "hf_CL";
    }

    void switchingTabsKeepsARowSelected()
    {
        QFETCH(QString, selected);
        QFETCH(QString, tab);
        QFETCH(QString, afterwards);
        MarketStoreFixture fixture;
        fixture.watch({"hf_CL", "sh510300", "sz159915"});
        fixture.store.select(selected);
        MarketViewState state(fixture.store, *fixture.preferences);
        // selectTab() changes the tab and also repairs the selection, unlike the setMarket() used
        // by the filter tests.
        state.selectTab(tab);
        QCOMPARE(state.market(), tab);
        QCOMPARE(fixture.store.selected(), afterwards);
    }

    void aNewSidebarGroupClearsTheSearchAndShowsAllItsFavourites()
    {
        MarketStoreFixture fixture;
        fixture.watch({"sh600519"});
        const QString group = *fixture.store.createGroup(QStringLiteral("白酒"));
        MarketViewState state(fixture.store, *fixture.preferences);
        // A tab and a search are set first, so that the later checks can tell a reset from the
        // initial state.
        state.setMarket(QStringLiteral("ETF"));
        state.setSearch(QStringLiteral("茅台"));
        // The store announces a repeated assignment too; that is no change of group.
        fixture.store.setSidebarGroupID(QString());
        // No group was chosen before, so assigning an empty ID changes nothing. A state that reset
        // on each announcement would lose the user's tab and search here.
        QCOMPARE(state.market(), QStringLiteral("ETF"));
        QCOMPARE(state.search(), QStringLiteral("茅台"));
        fixture.store.setSidebarGroupID(group);
        // An actual change of group goes to the tab that lists all markets and empties the search,
        // so no old filter hides members of the new group.
        QCOMPARE(state.market(), QStringLiteral("自选"));
        QCOMPARE(state.search(), QString());
    }

    void aClosedOrderBookStaysClosedAfterARestart()
    {
        MarketStoreFixture fixture;
        {
            // The inner scope destroys the first state before the second is built, so the choice
            // can survive only through the shared preferences. The order book is shown until it is
            // closed.
            MarketViewState state(fixture.store, *fixture.preferences);
            QVERIFY(state.showsOrderBook());
            state.setShowsOrderBook(false);
        }
        MarketViewState restarted(fixture.store, *fixture.preferences);
        QVERIFY(!restarted.showsOrderBook());
    }

    void steppingWrapsAndEntersFromOutsideTheList_data()
    {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<int>("direction");
        QTest::addColumn<QString>("afterwards");
        QTest::newRow("up from the first wraps") << "sh600519" << -1 << "sz000002";
        QTest::newRow("down from the last wraps") << "sz000002" << 1 << "sh600519";
        QTest::newRow("down") << "sh600519" << 1 << "sz000001";
        // The list is sh600519, sz000001, sz000002, and hf_CL is not in it. Taking its index as -1
        // and wrapping would give -2 + 3 = 1, the middle row, so entering upwards needs a case of
        // its own.
        QTest::newRow("up from outside: the last") << "hf_CL" << -1 << "sz000002";
        QTest::newRow("down from outside: the first") << "hf_CL" << 1 << "sh600519";
    }

    void steppingWrapsAndEntersFromOutsideTheList()
    {
        QFETCH(QString, selected);
        QFETCH(int, direction);
        QFETCH(QString, afterwards);
        MarketStoreFixture fixture;
        fixture.watch({"sh600519", "hf_CL", "sz000001", "sz000002"});
        fixture.store.select(selected);
        MarketViewState state(fixture.store, *fixture.preferences);
        // setMarket() must leave hf_CL selected. If it moved to the first row, as selectTab()
        // does, a step down would end on sz000001 instead of sh600519.
        state.setMarket(QStringLiteral("A 股"));
        state.stepContract(direction);
        QCOMPARE(fixture.store.selected(), afterwards);
    }

    void steppingAnEmptyListKeepsTheSelection()
    {
        MarketStoreFixture fixture;
        fixture.watch({"sh600519"});
        fixture.store.select(QStringLiteral("sh600519"));
        MarketViewState state(fixture.store, *fixture.preferences);
        state.setMarket(QStringLiteral("ETF"));
        // Both directions are tried, since wrapping by a length of zero must be avoided either
        // way.
        state.stepContract(1);
        state.stepContract(-1);
        QCOMPARE(fixture.store.selected(), QStringLiteral("sh600519"));
    }
};

// No widgets are created here, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TestMarketViewState)
#include "tst_marketviewstate.moc"
