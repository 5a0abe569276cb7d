/*
 * Checks the state behind the main-contracts window: the listed rows, the selection, the drop
 * indicator, the row menu and the dimming of day-only products. The filter narrows only the list;
 * the selection is kept apart from it, and the order lives in the directory, which moves and drags
 * rewrite. Between shown() and left() the state also keeps the market store's browsing list equal
 * to the whole directory and reacts to new directories. The tests deliver directories through
 * applyShared and move time by hand.
 */
#include "ContractsFixture.h"
#include "platform/FixedDate.h"
#include "views/contracts/MainContractsState.h"

#include <QSignalSpy>
#include <QTest>

using namespace Contracts;

namespace {

// The window's state over the fixture, its clock set by the test.
struct Window
{
    // Parentheses keep this a call of the fixture's constructor with the entries as they are.
    explicit Window(const QList<CatalogEntry> &entries = Contracts::all) : f(entries) {}

    // The rows after the filter, in display order.
    QStringList listed() const { return symbolsOf(state->matches()); }
    // The user's order of the whole directory, whatever the filter.
    QStringList ordered() const { return symbolsOf(f.directory->orderedEntries()); }
    // Moves the clock only; the state notices at its next session tick. The stamp must be one that
    // parseStamp accepts, since the result is dereferenced.
    void setNow(const QString &beijing) { now = *FixedDate::parseStamp(beijing, FixedDate::shanghai()); }

    // Declared before the state, which holds on to the store and the directory: members are
    // destroyed in reverse, so the state goes first.
    ContractsFixture f;
    QDateTime now = *FixedDate::parseStamp(QStringLiteral("2026-03-02 10:00:00"), FixedDate::shanghai());
    // The clock reads now through this, so a Window has to stay where it was built.
    std::unique_ptr<MainContractsState> state =
        std::make_unique<MainContractsState>(f.store(), *f.directory, [this] { return now; });
};

} // namespace

class TestMainContractsState : public QObject
{
    Q_OBJECT

private slots:
    void filtersByExchangeAndEveryTerm_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("exchange");
        QTest::addColumn<QStringList>("expected");
        // This text is the choice that filters by no exchange, so it has to match the state's own
        // wording exactly.
        const QString all = QStringLiteral("全部交易所");
        QTest::newRow("one term, code") << "rb" << all << QStringList{rebar.instrument.symbol};
        QTest::newRow("one term, name") << "白糖" << all << QStringList{sugar.instrument.symbol};
        // The initials of the pinyin dou po, 豆粕.
        QTest::newRow("one term, pinyin") << "dp" << all << QStringList{meal.instrument.symbol};
        QTest::newRow("full width and case folded") << "ＲＢ" << all << QStringList{rebar.instrument.symbol};
        // Each term may match a different key, here the code and the name, but none may miss, as
        // the next row shows.
        QTest::newRow("two terms both occur") << "sr 白糖" << all << QStringList{sugar.instrument.symbol};
        QTest::newRow("two terms, one missing") << "sr 螺纹" << all << QStringList{};
        QTest::newRow("an exchange") << "" << "中金所" << QStringList{index300.instrument.symbol};
        QTest::newRow("an exchange and a term elsewhere") << "rb" << "中金所" << QStringList{};
        QTest::newRow("nothing matches") << "zzzz" << all << QStringList{};
    }

    void filtersByExchangeAndEveryTerm()
    {
        QFETCH(QString, query);
        QFETCH(QString, exchange);
        QFETCH(QStringList, expected);
        Window w;
        w.state->setExchange(exchange);
        w.state->setQuery(query);
        QCOMPARE(w.listed(), expected);
    }

    void aBlankQueryKeepsTheUserOrderOfTheExchange()
    {
        Window w;
        // Moves silicon ahead of the first entry, so that the user's order differs from the one
        // the directory came with.
        w.f.directory->move(silicon, w.f.directory->orderedEntries().first(), w.f.directory->orderedEntries(), false);
        QCOMPARE(w.ordered().first(), silicon.instrument.symbol);
        // Holds an ideographic space among the plain ones; a query of nothing but spaces has no
        // terms and filters nothing.
        w.state->setQuery(QStringLiteral("   　 "));
        QCOMPARE(w.listed(), w.ordered());
        w.state->setExchange(QStringLiteral("上期所"));
        QCOMPARE(w.listed(), QStringList{rebar.instrument.symbol});
    }

    void filteringNeverChangesTheSelectionAndSignalsOnlyNewLists()
    {
        Window w;
        w.state->setSelected(rebar.instrument.symbol);
        // The spies start after the selection is set, so they count only what filtering causes.
        QSignalSpy matches(w.state.get(), &MainContractsState::matchesChanged);
        QSignalSpy selected(w.state.get(), &MainContractsState::selectedChanged);
        w.state->setQuery(QStringLiteral("白"));
        w.state->setQuery(QStringLiteral("白糖"));
        w.state->setExchange(QStringLiteral("中金所"));
        // "白" and "白糖" both list sugar alone, so the second query is no new list. The exchange
        // then empties it: two signals for three changes.
        QCOMPARE(matches.count(), 2);
        QVERIFY(w.listed().isEmpty());
        QCOMPARE(selected.count(), 0);
        // The entry is still found although no listed row shows it.
        QCOMPARE(w.state->selectedEntry()->instrument.symbol, rebar.instrument.symbol);
    }

    void stepsThroughTheListedRowsWrapping_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<int>("direction");
        QTest::addColumn<QString>("expected");
        QTest::newRow("next of the last wraps") << "" << "last" << 1 << "first";
        QTest::newRow("previous of the first wraps") << "" << "first" << -1 << "last";
        QTest::newRow("next in the middle") << "" << "first" << 1 << "second";
        // One row is listed here, so it is the first and the last at once and both directions land
        // on it.
        QTest::newRow("hidden selection, next: first listed") << "白糖" << "first" << 1 << "nf_SR605";
        QTest::newRow("hidden selection, previous: last listed") << "白糖" << "first" << -1 << "nf_SR605";
        // With no rows to step through, the selection stays as it was, hidden.
        QTest::newRow("nothing listed: nothing") << "zzzz" << "first" << 1 << "first";
    }

    void stepsThroughTheListedRowsWrapping()
    {
        QFETCH(QString, query);
        QFETCH(QString, selected);
        QFETCH(int, direction);
        QFETCH(QString, expected);
        Window w;
        const QStringList ordered = w.ordered();
        // The table uses words because the order is known only once a window exists; any other
        // text is taken as a symbol.
        const auto resolve = [&ordered](const QString &name) {
            if (name == QLatin1String("first"))
                return ordered.first();
            if (name == QLatin1String("second"))
                return ordered[1];
            if (name == QLatin1String("last"))
                return ordered.last();
            return name;
        };
        // Selected before the query is set, so that the filter can hide it.
        w.state->setSelected(resolve(selected));
        w.state->setQuery(query);
        w.state->step(direction);
        QCOMPARE(w.state->selected(), resolve(expected));
    }

    void appearingSelectsTheFirstRowAndKeepsEveryMainContractQuoted()
    {
        Window w;
        w.state->setExchange(QStringLiteral("中金所"));
        QSignalSpy browsing(&w.f.store(), &MarketStore::browsingInstrumentsChanged);
        w.state->shown();
        // Runs the waiting events, so that the quote request has gone out before it is examined.
        FakeMarketServices::settle();
        // The first row of the list as it stands, the quotes of all, whatever the filter.
        QCOMPARE(w.state->selected(), index300.instrument.symbol);
        QCOMPARE(symbolsOf(w.f.store().browsingInstruments()), w.ordered());
        QVERIFY(!w.f.quotes.calls.isEmpty());
        // The first request alone must name every contract, including the five the filter hides.
        for (const QString &symbol : w.ordered())
            QVERIFY2(w.f.quotes.calls.first().symbols.contains(symbol), qPrintable(symbol));

        w.state->left();
        QVERIFY(w.f.store().browsingInstruments().isEmpty());
        QVERIFY(!w.state->sessionTimer().isActive());
        // Gone from the screen: a new directory neither quotes nor selects.
        browsing.clear();
        w.f.directory->applyShared(sectionOf({rebar, sugar}));
        QCOMPARE(browsing.count(), 0);
        // The new directory has no IF2506, yet the selection stays, since the window no longer
        // follows changes.
        QCOMPARE(w.state->selected(), index300.instrument.symbol);
    }

    void aNewDirectoryKeepsAHeldSelectionElseTakesTheFirstRow()
    {
        Window w;
        w.state->shown();
        w.state->setSelected(sugar.instrument.symbol);
        w.state->setQuery(QStringLiteral("螺纹"));
        // Held though hidden.
        w.f.directory->applyShared(sectionOf({rebar, sugar, meal}));
        QCOMPARE(w.state->selected(), sugar.instrument.symbol);
        // The browsing list follows the new directory in full, not just the row the query lists.
        QCOMPARE(symbolsOf(w.f.store().browsingInstruments()), w.ordered());
        // Gone: the first listed row.
        const CatalogEntry rolled = mainContract(QStringLiteral("nf_SR609"), QStringLiteral("白糖"), sugar.market);
        // The same product in a new month has another symbol, so nf_SR605 counts as gone and
        // nf_SR609 does not inherit the selection. The query still lists only 螺纹钢, which becomes
        // the first listed row.
        w.f.directory->applyShared(sectionOf({rebar, rolled, meal}));
        QCOMPARE(w.state->selected(), rebar.instrument.symbol);
        QCOMPARE(symbolsOf(w.f.store().browsingInstruments()), w.ordered());
        // Gone with nothing listed: the old symbol stays, without an entry.
        w.state->setQuery(QStringLiteral("zzzz"));
        w.f.directory->applyShared(sectionOf({meal}));
        QCOMPARE(w.state->selected(), rebar.instrument.symbol);
        // The symbol is kept apart from the entry, so callers must be ready for a selection with
        // no entry behind it.
        QVERIFY(!w.state->selectedEntry());
    }

    void anEmptyDirectorySelectsNothing()
    {
        Window w(QList<CatalogEntry>{});
        w.state->shown();
        QVERIFY(w.state->selected().isEmpty());
        QVERIFY(w.state->matches().isEmpty());
        // Stepping through an empty list must do nothing.
        w.state->step(1);
        QVERIFY(w.state->selected().isEmpty());
        // A directory arriving fills the window in.
        w.f.directory->applyShared(sectionOf({meal, rebar}));
        QCOMPARE(w.state->selected(), w.ordered().first());
    }

    void theDragSignalsOnlyWhenTheDropIndicatorMoves()
    {
        Window w({rebar, sugar, meal});
        const QList<CatalogEntry> rows = w.f.directory->orderedEntries();
        QSignalSpy drop(w.state.get(), &MainContractsState::dropChanged);
        w.state->dragMoved(rows[0], 6);   // before row 1
        w.state->dragMoved(rows[0], 12);  // same
        w.state->dragMoved(rows[0], 50);  // before row 2
        w.state->dragMoved(rows[0], 60);  // same
        w.state->dragMoved(rows[0], 90);  // after row 2
        w.state->dragMoved(rows[0], 95);  // same
        // Six moves but three targets: 6 and 12 are above row 1's middle, 50 and 60 are past it
        // but above row 2's, and 90 and 95 are past both.
        QCOMPARE(drop.count(), 3);
        QCOMPARE(w.state->dropTarget(), rows[2].instrument.symbol);
        QVERIFY(w.state->dropAfter());
        // Ending the drag clears the indicator, which is the fourth signal, and carries out the
        // move: row 0 goes behind row 2.
        w.state->dragEnded(rows[0], 95);
        QCOMPARE(drop.count(), 4);
        QCOMPARE(w.state->dropTarget(), std::nullopt);
        QVERIFY(!w.state->dropAfter());
        QCOMPARE(w.ordered(), symbolsOf(QList<CatalogEntry>{rows[1], rows[2], rows[0]}));
    }

    void aDragUnderAFilterKeepsHiddenProductsInPlace()
    {
        Window w;
        const QStringList before = w.ordered();
        w.state->setSelected(before[2]);
        // Only 螺纹钢, 白糖 and 工业硅 have a "g" in their keys (luowengang, baitang, gongyegui).
        w.state->setQuery(QStringLiteral("g"));
        const QList<CatalogEntry> rows = w.state->matches();
        QCOMPARE(rows.size(), 3);
        // At 0 the pointer is above the first listed row's middle, so the last listed row drops
        // before the first.
        w.state->dragEnded(rows.last(), 0);
        QStringList expected = before;
        // The last listed takes the first listed one's slot; everything else keeps its place.
        QStringList listedOrder = symbolsOf(rows);
        // Rows 0, 1, 2 become 2, 0, 1.
        listedOrder.move(2, 0);
        qsizetype next = 0;
        // Walks the old full order and refills only the slots that listed symbols held, in the new
        // listed order; hidden symbols are passed over.
        for (QString &symbol : expected)
            if (symbolsOf(rows).contains(symbol))
                symbol = listedOrder[next++];
        QCOMPARE(w.ordered(), expected);
        QCOMPARE(w.state->selected(), before[2]);
    }

    void theMenuMovesAmongTheListedRows()
    {
        Window w({rebar, sugar, meal});
        const QList<CatalogEntry> rows = w.state->matches();
        using Menu = MainContractsState::RowMenu;
        // The first two flags are off for the first row, which cannot go up, and the next two for
        // the last row, which cannot go down.
        QCOMPARE(w.state->rowMenu(rows[0].instrument.symbol), (Menu{false, false, true, true, false}));
        QCOMPARE(w.state->rowMenu(rows[1].instrument.symbol), (Menu{true, true, true, true, false}));
        QCOMPARE(w.state->rowMenu(rows[2].instrument.symbol), (Menu{true, true, false, false, false}));

        // From 0, 1, 2 this gives 1, 0, 2. Moving row 1 down again restores 0, 1, 2, row 0 to the
        // bottom gives 1, 2, 0, and row 2 to the top gives 2, 1, 0.
        w.state->moveRow(rows[1], -1);
        QCOMPARE(w.ordered(), symbolsOf(QList<CatalogEntry>{rows[1], rows[0], rows[2]}));
        // Resetting is offered once the order differs from the directory's own, and withdrawn
        // again after resetOrder().
        QVERIFY(w.state->rowMenu(rows[0].instrument.symbol).resetOrder);
        w.state->moveRow(rows[1], 1);
        w.state->moveToBottom(rows[0]);
        QCOMPARE(w.ordered(), symbolsOf(QList<CatalogEntry>{rows[1], rows[2], rows[0]}));
        w.state->moveToTop(rows[2]);
        QCOMPARE(w.ordered(), symbolsOf(QList<CatalogEntry>{rows[2], rows[1], rows[0]}));
        // Off the ends: nothing.
        w.state->moveRow(rows[2], -1);
        w.state->moveRow(rows[0], 1);
        QCOMPARE(w.ordered(), symbolsOf(QList<CatalogEntry>{rows[2], rows[1], rows[0]}));

        w.state->resetOrder();
        QCOMPARE(w.ordered(), symbolsOf(rows));
        QVERIFY(!w.state->rowMenu(rows[0].instrument.symbol).resetOrder);

        w.state->setQuery(QStringLiteral("白糖"));
        // A single listed row has no neighbour to move past, and the order was just reset, so
        // every flag is at its default.
        QCOMPARE(w.state->rowMenu(sugar.instrument.symbol), Menu());
    }

    void dayOnlyProductsAreMarkedAtNightByTheSessionClock()
    {
        // Another zone on this machine: the marking follows Beijing time.
        qputenv("TZ", "America/New_York");
        Window w;
        w.state->shown();
        // Milliseconds: the marking is refreshed every half minute while the window is shown.
        QCOMPARE(w.state->sessionTimer().interval(), 30'000);
        QVERIFY(w.state->sessionTimer().isActive());
        // Asks about every entry of the directory, not just the listed ones, and sorts the symbols
        // so that the result does not depend on the order of the rows.
        const auto dimmed = [&w] {
            QStringList symbols;
            for (const CatalogEntry &entry : w.f.directory->entries())
                if (w.state->dimmed(entry))
                    symbols.append(entry.instrument.symbol);
            symbols.sort();
            return symbols;
        };
        QVERIFY(dimmed().isEmpty());
        w.setNow(QStringLiteral("2026-03-02 21:00:00"));
        // Until the next tick the rows keep the clock they had.
        QVERIFY(dimmed().isEmpty());
        QSignalSpy ticks(w.state.get(), &MainContractsState::sessionClockChanged);
        // Called by hand, so the test need not wait for the timer.
        w.state->advanceSessionClock();
        QCOMPARE(ticks.count(), 1);
        // At 21:00 Beijing time only the two products without a night session are marked.
        QCOMPARE(dimmed(), (QStringList{index300.instrument.symbol, silicon.instrument.symbol}));
        // The next day's afternoon session: the marks must also come off again.
        w.setNow(QStringLiteral("2026-03-03 14:00:00"));
        w.state->advanceSessionClock();
        QVERIFY(dimmed().isEmpty());
    }
};

// The state needs timers and signals but no widgets, so an application object without a GUI is
// enough.
QTEST_GUILESS_MAIN(TestMainContractsState)
#include "tst_maincontractsstate.moc"
