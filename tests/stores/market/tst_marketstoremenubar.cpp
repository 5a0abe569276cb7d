/*
 * Checks the menu bar ticker: which symbol it shows, how it moves on, what its title says and
 * which settings it stores. The rotation has no timer here; it moves when a test passes a time to
 * advanceMenuBar, and those times must rise within a test. menuBarRotationSymbol tells where the
 * rotation stands, while menuBarInstrument gives what is shown, which may also come from the
 * chosen symbol or the selection.
 */
#include "ListedNames.h"
#include "MarketStoreFixture.h"
#include "QuoteBuilders.h"

#include <QtTest>

namespace {

// Lies a thousand hours after the steady clock's epoch, so at(0) differs from a default time
// point. Fractions of a second are kept to the millisecond, as in at(4.9).
SteadyTime at(double seconds)
{
    return SteadyTime(std::chrono::hours(1000)) + std::chrono::milliseconds(qint64(seconds * 1000));
}

} // namespace

class TestMarketStoreMenuBar : public QObject
{
    Q_OBJECT

private slots:
    void rotationSteps()
    {
        MarketStoreFixture f;
        f.watch({"nf_AU0", "nf_AG0", "nf_CU0"});
        f.store.setMenuBarVisible(true);
        f.store.advanceMenuBar(at(0)); // the first tick after start steps at once
        QCOMPARE(f.store.menuBarInstrument()->symbol, QStringLiteral("nf_AU0"));
        // A tenth of a second short of the five-second step, so the symbol stays.
        f.store.advanceMenuBar(at(4.9));
        QCOMPARE(f.store.menuBarRotationSymbol(), QStringLiteral("nf_AU0"));
        f.store.advanceMenuBar(at(5));
        QCOMPARE(f.store.menuBarRotationSymbol(), QStringLiteral("nf_AG0"));

        // An open popover holds the ticker; once closed, the next tick steps.
        f.store.setMenuBarPopoverVisible(true);
        // Six seconds after the last step, so a step would be due if the popover were closed.
        f.store.advanceMenuBar(at(11));
        QCOMPARE(f.store.menuBarRotationSymbol(), QStringLiteral("nf_AG0"));
        f.store.setMenuBarPopoverVisible(false);
        f.store.advanceMenuBar(at(12));
        QCOMPARE(f.store.menuBarRotationSymbol(), QStringLiteral("nf_CU0"));
        // The interval counts from the late step at 12 s, which makes 17 s the next one. After the
        // last favourite the rotation starts again with the first.
        f.store.advanceMenuBar(at(17));
        QCOMPARE(f.store.menuBarRotationSymbol(), QStringLiteral("nf_AU0"));

        // Hiding the ticker clears the popover flag, so a vanished popover cannot hold it.
        f.store.setMenuBarPopoverVisible(true);
        f.store.setMenuBarVisible(false);
        QVERIFY(!f.store.menuBarPopoverVisible());
        // Thirteen seconds have passed since the step at 17 s, but a hidden ticker does not move.
        f.store.advanceMenuBar(at(30));
        QCOMPARE(f.store.menuBarRotationSymbol(), QStringLiteral("nf_AU0"));
        f.store.setMenuBarVisible(true);
        // The rotation goes on from where it stood: nf_AG0 follows nf_AU0.
        f.store.advanceMenuBar(at(31));
        QCOMPARE(f.store.menuBarRotationSymbol(), QStringLiteral("nf_AG0"));
    }

    void aShownSymbolThatLeavesGivesWayAtOnce_data()
    {
        QTest::addColumn<bool>("exclude");
        QTest::newRow("excluded") << true;
        QTest::newRow("removed from the favourites") << false;
    }

    void aShownSymbolThatLeavesGivesWayAtOnce()
    {
        QFETCH(bool, exclude);
        MarketStoreFixture f;
        f.watch({"nf_AU0", "nf_AG0", "nf_CU0"});
        f.store.setMenuBarVisible(true);
        f.store.advanceMenuBar(at(0));
        f.store.advanceMenuBar(at(5));
        QCOMPARE(f.store.menuBarInstrument()->symbol, QStringLiteral("nf_AG0"));
        if (exclude)
            f.store.setMenuBarExcluded({"nf_AG0"});
        else
            f.store.toggle("nf_AG0", true);
        // The replacement is there before any tick, and it is the first remaining symbol, not
        // nf_CU0, which came next.
        QCOMPARE(f.store.menuBarInstrument()->symbol, QStringLiteral("nf_AU0"));
        // A step is due five seconds after the last one, but it settles on nf_AU0, already on
        // show, and does not skip ahead to nf_CU0.
        f.store.advanceMenuBar(at(10));
        QCOMPARE(f.store.menuBarInstrument()->symbol, QStringLiteral("nf_AU0"));
        QCOMPARE(symbolsOf(f.store.menuBarRotationItems()), QStringList({"nf_AU0", "nf_CU0"}));
    }

    void withoutRotationItemsTheTickerShowsTheChosenSymbol()
    {
        MarketStoreFixture f;
        f.watch({"nf_AU0", "nf_AG0"});
        f.store.setSelected("nf_AG0");
        // Excluding every favourite empties the rotation, which leaves the ticker to its
        // fallbacks: first the symbol chosen for the menu bar, then the selection.
        f.store.setMenuBarExcluded({"nf_AU0", "nf_AG0"});
        QCOMPARE(f.store.menuBarInstrument()->symbol, QStringLiteral("nf_AG0"));
        f.store.setMenuBarSymbol("nf_AU0");
        QCOMPARE(f.store.menuBarInstrument()->symbol, QStringLiteral("nf_AU0"));
        f.store.setMenuBarSymbol("");
        f.store.setSelected("");
        QVERIFY(!f.store.menuBarInstrument());
        // The title needs no instrument: a dash stands in for the missing name and change.
        QCOMPARE(f.store.menuBarTitle(), QStringLiteral("ORVEL —"));
    }

    void title_data()
    {
        QTest::addColumn<double>("last");
        QTest::addColumn<bool>("failed");
        QTest::addColumn<QString>("expected");
        // Against a previous price of 100 this is a change of 0.5234 %, shown with two decimals.
        QTest::newRow("change") << 100.5234 << false << "沪金主力 +0.52%";
        QTest::newRow("failed with a change") << 100.5234 << true << "沪金主力 ! +0.52%";
        // A last price of 0 counts as no price, so a dash replaces the percentage; the failure
        // mark stays.
        QTest::newRow("failed without a change") << 0.0 << true << "沪金主力 ! —";
    }

    void title()
    {
        QFETCH(double, last);
        QFETCH(bool, failed);
        QFETCH(QString, expected);
        MarketStoreFixture f;
        f.store.setInstruments({{"nf_AU0", "沪金主力"}});
        // With the rotation off, the title follows the symbol set on the next line.
        f.store.setMenuBarRotates(false);
        f.store.setMenuBarSymbol("nf_AU0");
        Quote gold = quoteAt("nf_AU0", "2024-05-08 10:00:00", last);
        gold.name = QStringLiteral("沪金主力");
        gold.previous = 100;
        f.store.setQuotes({{"nf_AU0", gold}});
        f.store.setChangeBasis(ChangeBasis::settlement); // measured against the quote's previous
        if (failed)
            f.store.setFailedSymbols({"nf_AU0"});
        QCOMPARE(f.store.menuBarTitle(), expected);
    }

    void availableInstrumentsListEachSymbolOnce()
    {
        MarketStoreFixture f;
        f.store.setInstruments({{"sh000852", "我的中证1000"}, {"nf_AU0", "沪金主力"}, {"sz300750", "宁德时代"}});
        f.store.setFavorites({"sh000852", "nf_AU0"});
        // The explicit order puts nf_AU0 first, so sh000852 is expected at index 1.
        f.store.setFavoriteOrder({"nf_AU0", "sh000852"});
        f.store.setMenuBarRotates(false);
        f.store.setMenuBarSymbol("sz300750");
        const QList<Instrument> choices = f.store.availableInstruments();
        // Two favourites, the benchmarks less sh000852, which is listed already, and one more for
        // the chosen sz300750, found in neither group.
        QCOMPARE(choices.size(), 2 + Benchmark::all().size() - 1 + 1);
        // The name is the one given in setInstruments, so the entry from the favourites is the one
        // that survives.
        QCOMPARE(choices.at(1), Instrument("sh000852", "我的中证1000"));
        QCOMPARE(choices.count(Instrument("sh000852", "我的中证1000")), 1);
        QCOMPARE(choices.last().symbol, QStringLiteral("sz300750"));
        // The slice between the favourites and the last entry is where the benchmarks stand.
        QCOMPARE(symbolsOf(choices).mid(2, Benchmark::all().size() - 1).contains("sh000852"), false);
    }

    void settingsAreStoredOnEveryAssignment()
    {
        MarketStoreFixture f;
        // The second round assigns the same values again, and each setter still writes its key.
        for (int i = 0; i < 2; ++i) {
            f.store.setMenuBarVisible(false);
            f.store.setMenuBarSymbol("nf_AU0");
            f.store.setMenuBarRotates(false);
            f.store.setMenuBarExcluded({"nf_AG0", "nf_CU0"});
        }
        QCOMPARE(f.writes, QStringList({"menuBarVisible", "menuBarSymbol", "menuBarRotates", "menuBarExcluded",
                                        "menuBarVisible", "menuBarSymbol", "menuBarRotates", "menuBarExcluded"}));
        QCOMPARE(f.preferences->flag("menuBarVisible"), false);
        QCOMPARE(f.preferences->text("menuBarSymbol"), QStringLiteral("nf_AU0"));
        QCOMPARE(f.preferences->flag("menuBarRotates"), false);
        QStringList excluded = f.preferences->texts("menuBarExcluded").value_or(QStringList());
        // Sorting keeps the comparison independent of the order in which the excluded symbols were
        // stored.
        excluded.sort();
        QCOMPARE(excluded, QStringList({"nf_AG0", "nf_CU0"}));
    }
};

QTEST_GUILESS_MAIN(TestMarketStoreMenuBar)
#include "tst_marketstoremenubar.moc"
