/*
 * Checks the reordering of the watch list at two levels. Plain functions get the listed symbols
 * and must name the row a drag would land beside, or the moves a row's menu offers. The other
 * tests drive a MarketViewState over a fixture store: they set the market, hand in the row frames
 * or a search text, drag or move a row, and then read the favourite order back from the store.
 * Frames are handed in before a drag starts, because the drop place is worked out from them. No
 * window is opened, so the tests run without a GUI application.
 */
#include "../../stores/market/MarketStoreFixture.h"
#include "views/market/MarketViewState.h"
#include "views/market/ReorderDestination.h"
#include "views/market/WatchListRowMenuState.h"

#include <QTest>

namespace {

// Rows 40 high stacked from the top of the list content.
QHash<QString, QRectF> stacked(const QStringList &symbols)
{
    QHash<QString, QRectF> frames;
    for (qsizetype i = 0; i < symbols.size(); ++i)
        frames.insert(symbols[i], QRectF(0, 40.0 * double(i), 280, 40));
    return frames;
}

using Destination = std::optional<ReorderDestination>;

} // namespace

// The macro has to stand outside the namespace above. It makes both types usable as columns of
// test data.
Q_DECLARE_METATYPE(Destination)
Q_DECLARE_METATYPE(WatchListRowMenuState)

class TestWatchListReorder : public QObject
{
    Q_OBJECT

private slots:
    // With rows 40 high, the midpoints of a, b and c are 20, 60 and 100. The dragged row does not
    // count as a neighbour: it lands before the first other row whose midpoint is greater than y,
    // or after the last other row when there is none. The flag in the destination is true for
    // "after".
    void theDestinationFollowsTheRowMidpoints_data()
    {
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("source");
        QTest::addColumn<double>("y");
        QTest::addColumn<Destination>("destination");
        const QStringList abc{"a", "b", "c"};
        QTest::newRow("above the first row") << abc << "c" << -30.0 << Destination({"a", false});
        QTest::newRow("above the first, dragging it") << abc << "a" << -30.0 << Destination({"b", false});
        QTest::newRow("below the last row") << abc << "a" << 500.0 << Destination({"c", true});
        QTest::newRow("below the last, dragging it") << abc << "c" << 500.0 << Destination({"b", true});
        QTest::newRow("upper half of b") << abc << "a" << 50.0 << Destination({"b", false});
        // 60 is not less than b's midpoint of 60, so b is passed over and c, at 100, is the next
        // candidate. A position exactly on a midpoint belongs to the lower half.
        QTest::newRow("on b's midpoint") << abc << "a" << 60.0 << Destination({"c", false});
        QTest::newRow("a single row") << QStringList{"a"} << "a" << 100.0 << Destination();
        // The test hands in frames for a, b and c only, so neither x nor y has a midpoint to
        // compare with.
        QTest::newRow("no frames yet") << QStringList{"x", "y"} << "x" << 0.0 << Destination();
    }

    void theDestinationFollowsTheRowMidpoints()
    {
        QFETCH(QStringList, listed);
        QFETCH(QString, source);
        QFETCH(double, y);
        QFETCH(Destination, destination);
        QCOMPARE(reorderDestination(listed, source, y, stacked({"a", "b", "c"})), destination);
    }

    void aDragShowsTheBarAndItsEndMovesTheRow()
    {
        MarketStoreFixture fixture;
        fixture.watch({"sh600000", "sh600519", "sz000001"});
        MarketViewState state(fixture.store, *fixture.preferences);
        state.setMarket(QStringLiteral("自选"));
        state.setRowFrames(stacked({"sh600000", "sh600519", "sz000001"}));
        // The other two rows have midpoints 60 and 100, both above 200 on the screen, so the bar
        // goes after the last of them.
        state.dragMoved(QStringLiteral("sh600000"), 200);
        QCOMPARE(state.dropTarget(), std::optional<QString>("sz000001"));
        QVERIFY(state.dropAfter());
        state.dragEnded(QStringLiteral("sh600000"), 200);
        QCOMPARE(fixture.store.favoriteOrder(), (QStringList{"sh600519", "sz000001", "sh600000"}));
        // Ending the drag clears the target and the side together, otherwise the bar would stay
        // visible after the move.
        QCOMPARE(state.dropTarget(), std::nullopt);
        QVERIFY(!state.dropAfter());
    }

    void aSingleRowHasNoDropBar()
    {
        MarketStoreFixture fixture;
        fixture.watch({"sh600519"});
        MarketViewState state(fixture.store, *fixture.preferences);
        state.setMarket(QStringLiteral("自选"));
        state.setRowFrames(stacked({"sh600519"}));
        state.dragMoved(QStringLiteral("sh600519"), -20);
        QCOMPARE(state.dropTarget(), std::nullopt);
        state.dragEnded(QStringLiteral("sh600519"), -20);
        QCOMPARE(fixture.store.favoriteOrder(), QStringList{"sh600519"});
    }

    // The order by change is not the user's own, so a drag that was still valid when it began must
    // not store anything once that sort is on. The drop bar is cleared all the same.
    void aDragEndingAfterSortingByChangeMovesNothing()
    {
        MarketStoreFixture fixture;
        fixture.watch({"sh600000", "sh600519", "sz000001"});
        MarketViewState state(fixture.store, *fixture.preferences);
        state.setMarket(QStringLiteral("自选"));
        state.setRowFrames(stacked({"sh600000", "sh600519", "sz000001"}));
        state.dragMoved(QStringLiteral("sz000001"), -10);
        QCOMPARE(state.dropTarget(), std::optional<QString>("sh600000"));
        state.setSortByChange(true);
        // Reset after the sort is switched and before the drag ends, so that the check on the
        // writes covers the end of the drag alone.
        fixture.reset();
        state.dragEnded(QStringLiteral("sz000001"), -10);
        QCOMPARE(fixture.store.favoriteOrder(), (QStringList{"sh600000", "sh600519", "sz000001"}));
        QVERIFY(fixture.writes.isEmpty());
        QCOMPARE(state.dropTarget(), std::nullopt);
    }

    // Hidden favourites (another market, or filtered out by the text) keep their slots.
    void movesReorderOnlyTheListedRows_data()
    {
        // The test's favourites are sh600000, hf_CL, sz000001, nf_RB0, sz000002. Under the first
        // market the listed rows hold slots 0, 2 and 4. Moving sh600000 down by one makes the
        // listed order sz000001, sh600000, sz000002, which is dealt back into those slots, while
        // hf_CL and nf_RB0 stay in slots 1 and 3.
        QTest::addColumn<QString>("market");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("moved");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("down across a future") << "A 股" << "" << "sh600000" << 1
                                              << QStringList{"sz000001", "hf_CL", "sh600000", "nf_RB0", "sz000002"};
        QTest::newRow("up across a future") << "A 股" << "" << "sz000002" << -1
                                            << QStringList{"sh600000", "hf_CL", "sz000002", "nf_RB0", "sz000001"};
        // The search leaves sz000001 and sz000002, in slots 2 and 4, so the move swaps just those
        // two.
        QTest::newRow("filtered by text") << "自选" << "sz" << "sz000002" << -1
                                          << QStringList{"sh600000", "hf_CL", "sz000002", "nf_RB0", "sz000001"};
        QTest::newRow("up from the first does nothing") << "A 股" << "" << "sh600000" << -1
                                                        << QStringList{"sh600000", "hf_CL", "sz000001", "nf_RB0",
                                                                       "sz000002"};
        QTest::newRow("a row not listed does nothing") << "A 股" << "" << "hf_CL" << 1
                                                       << QStringList{"sh600000", "hf_CL", "sz000001", "nf_RB0",
                                                                      "sz000002"};
    }

    void movesReorderOnlyTheListedRows()
    {
        QFETCH(QString, market);
        QFETCH(QString, search);
        QFETCH(QString, moved);
        QFETCH(int, offset);
        QFETCH(QStringList, order);
        MarketStoreFixture fixture;
        fixture.watch({"sh600000", "hf_CL", "sz000001", "nf_RB0", "sz000002"});
        MarketViewState state(fixture.store, *fixture.preferences);
        state.setMarket(market);
        state.setSearch(search);
        state.moveRow(moved, offset);
        QCOMPARE(fixture.store.favoriteOrder(), order);
    }

    void toTheTopGoesBeforeTheFirstListedRow()
    {
        MarketStoreFixture fixture;
        fixture.watch({"hf_CL", "sh600000", "sz000001"});
        MarketViewState state(fixture.store, *fixture.preferences);
        state.setMarket(QStringLiteral("A 股"));
        // The top is that of the listed rows: sz000001 takes slot 1 from sh600000, and hf_CL, not
        // listed under this market, stays in slot 0.
        state.moveToTop(QStringLiteral("sz000001"));
        QCOMPARE(fixture.store.favoriteOrder(), (QStringList{"hf_CL", "sz000001", "sh600000"}));
    }

    void theRowMenuOffersOnlyMovesThatApply_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<bool>("sortByChange");
        QTest::addColumn<QString>("group");
        QTest::addColumn<WatchListRowMenuState>("expected");
        const QStringList listed{"a", "b", "c"};
        // Read across the rows, the first flag depends on being in a group, the second and third
        // on having a row above, and the fourth on having a row below. Sorting by change turns the
        // moves off even for the middle row.
        QTest::newRow("first") << "a" << false << "" << WatchListRowMenuState{false, false, false, true};
        QTest::newRow("middle") << "b" << false << "" << WatchListRowMenuState{false, true, true, true};
        QTest::newRow("last") << "c" << false << "" << WatchListRowMenuState{false, true, true, false};
        QTest::newRow("sorted by change") << "b" << true << "" << WatchListRowMenuState{false, false, false, false};
        QTest::newRow("in a group") << "b" << false << "G1" << WatchListRowMenuState{true, true, true, true};
    }

    void theRowMenuOffersOnlyMovesThatApply()
    {
        QFETCH(QString, symbol);
        QFETCH(bool, sortByChange);
        QFETCH(QString, group);
        QFETCH(WatchListRowMenuState, expected);
        QCOMPARE(WatchListRowMenuState::of({"a", "b", "c"}, symbol, sortByChange, group), expected);
    }
};

QTEST_GUILESS_MAIN(TestWatchListReorder)
#include "tst_watchlistreorder.moc"
