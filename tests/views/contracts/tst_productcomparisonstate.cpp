/*
 * Checks how the comparison window's state turns a product and the shared catalog into table rows,
 * a selection and a list of instruments to quote. A test puts a product into the market store,
 * calls shown() and spins the event loop, which fills the rows while the catalog refresh is still
 * pending. Publishing entries then ends that refresh and with it the loading. After that a test
 * changes the product, the selection or the catalog and reads the result from the state, the
 * store's product list and the recorded quote calls. A further publish needs a new refresh()
 * before it.
 */
#include "ProductComparisonFixture.h"
#include "views/contracts/ProductComparisonState.h"

#include <QSignalSpy>
#include <QTest>

using namespace Months;

namespace {

// The window's state over the fixture's stores, as the window makes it.
struct Comparison : ProductComparisonFixture
{
    // The catalog starts with the given rows. A test passes fewer of them when the product it
    // opens has to be missing at first.
    explicit Comparison(const QList<CatalogEntry> &rows = Months::start) : ProductComparisonFixture(rows) {}
    // Destroying the state empties the product list in the market store, so it goes first, while
    // the fixture's stores are still whole.
    ~Comparison() { state.reset(); }

    // The button's press, then the window's appearance.
    void open(const Instrument &product)
    {
        // The product is set before shown(), because the loading starts for the product the store
        // holds at that moment.
        store().setProductComparisonInstrument(product);
        state->shown();
        // Lets the queued work run, so rows, selection and quote list are in place when open()
        // returns. The catalog refresh stays pending until a test publishes.
        CatalogTesting::spin();
    }

    QStringList rows() const { return symbolsOf(state->rows()); }
    // No selection reads as an empty string here. Tests that have to prove there is none compare
    // the state's own optional with nullopt.
    QString selected() const { return state->selected().value_or(QString()); }
    // What the state asked the store to quote: the rows in table order, then the product itself,
    // so a delivery month that is also a row stands in it twice.
    QStringList quoted() { return symbolsOf(store().productInstruments()); }

    // The state gets its date from the fixture's function, so which months have passed does not
    // hang on the day the tests are run.
    std::unique_ptr<ProductComparisonState> state =
        std::make_unique<ProductComparisonState>(store(), *catalog, &ProductComparisonFixture::today);
};

} // namespace

class TestProductComparisonState : public QObject
{
    Q_OBJECT

private slots:
    void synchronizedListsTheMonthsAndKeepsASelectionAmongThem_data()
    {
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a listed selection stays") << "nf_RB2510" << "nf_RB2601" << "nf_RB2601";
        QTest::newRow("the continuous product gives way to the first row") << "nf_RB0" << "nf_RB0" << "nf_RB2507";
        QTest::newRow("no selection") << "nf_RB0" << "" << "nf_RB2507";
        // RB2505 lies before the date of 2025-06-02, yet it gets a row because the window was
        // opened for it, and so a selection on it can stay.
        QTest::newRow("a passed month is listed as the source") << "nf_RB2505" << "nf_RB2505" << "nf_RB2505";
    }

    void synchronizedListsTheMonthsAndKeepsASelectionAmongThem()
    {
        QFETCH(QString, product);
        QFETCH(QString, selected);
        QFETCH(QString, expected);
        const Instrument source{product, product};
        // synchronized() takes the product, catalog, date and former selection as arguments, so
        // this test needs no stores. An empty string in the data stands for no selection.
        const auto next = ProductComparisonState::synchronized(
            source, start, QStringLiteral("2025-06-02"), selected.isEmpty() ? std::nullopt : std::optional(selected));
        QCOMPARE(next.selected, std::optional(expected));
        // The product comes last even when it is a row.
        QCOMPARE(symbolsOf(next.instruments), symbolsOf(next.rows) << product);
        // The continuous product is quoted but is not a row, which is why a selection on it has to
        // move to a month.
        QCOMPARE(symbolsOf(next.rows).contains(QStringLiteral("nf_RB0")), false);
    }

    void aDeliveryProductSelectsItselfAndQuotesItsMonths()
    {
        Comparison c;
        c.open(rebar);
        // The key joins the product's symbol with a reload count. A reload of the same product
        // therefore gives a new key, as nf_SC0:1 does further down.
        QCOMPARE(c.state->taskKey(), QStringLiteral("nf_RB2510:0"));
        QCOMPARE(c.state->scope(), QStringLiteral("product-RB"));
        QCOMPARE(c.rows(), (QStringList{"nf_RB2507", "nf_RB2510", "nf_RB2601"}));
        QCOMPARE(c.selected(), rebar.symbol);
        QCOMPARE(c.quoted(), (QStringList{"nf_RB2507", "nf_RB2510", "nf_RB2601", "nf_RB2510"}));
        // The product refresh waits for the shared catalog.
        QVERIFY(c.state->loadingProduct());

        // Counted after open(), so a larger number later can come only from the end of the refresh
        // and not from the opening.
        const int quoteCalls = int(c.f.quotes.calls.size());
        c.publish(start);
        QVERIFY(!c.state->loadingProduct());
        QCOMPARE(c.state->productError(), std::nullopt);
        // The quotes of the rows are fetched at once, not on the next tick.
        QVERIFY(c.f.quotes.calls.size() > quoteCalls);
        QVERIFY(c.f.quotes.calls.last().symbols.contains(QStringLiteral("nf_RB2601")));
    }

    void aContinuousProductSelectsTheNearestMonth()
    {
        Comparison c;
        c.open(rebarMain);
        QCOMPARE(c.rows(), (QStringList{"nf_RB2507", "nf_RB2510", "nf_RB2601"}));
        // The rows run from the nearest month to the farthest, so the nearest one is the first
        // row. The source nf_RB0 cannot be selected, as it has no row.
        QCOMPARE(c.selected(), QStringLiteral("nf_RB2507"));
        QCOMPARE(c.quoted(), (QStringList{"nf_RB2507", "nf_RB2510", "nf_RB2601", "nf_RB0"}));
    }

    void withoutAProductNothingIsLoadedOrQuoted()
    {
        Comparison c;
        // Seeds the list with something the state did not write. Finding it unchanged at the end
        // shows that a state without a product leaves the list alone.
        c.store().setProductInstruments({rebar});
        c.state->shown();
        CatalogTesting::spin();
        QCOMPARE(c.state->taskKey(), QStringLiteral(":0"));
        QCOMPARE(c.state->prefix(), QString());
        QVERIFY(c.rows().isEmpty());
        QCOMPARE(c.state->selected(), std::nullopt);
        QVERIFY(!c.state->loadingProduct());
        QCOMPARE(c.quoted(), QStringList{rebar.symbol});
        QCOMPARE(c.remote.calls, 0);
    }

    // With no SC entry in the catalog, a delivery month still lists itself as the source, while
    // the continuous product has nothing to list.
    void aProductTheCatalogLacks_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("continuous") << "nf_SC0" << QStringList{};
        QTest::newRow("delivery") << "nf_SC2509" << QStringList{"nf_SC2509"};
    }

    void aProductTheCatalogLacks()
    {
        QFETCH(QString, symbol);
        QFETCH(QStringList, rows);
        Comparison c;
        QSignalSpy status(c.state.get(), &ProductComparisonState::statusChanged);
        c.open(Instrument{symbol, QStringLiteral("原油")});
        QVERIFY(c.state->loadingProduct());
        QCOMPARE(c.rows(), rows);

        c.publish(start);
        QVERIFY(!c.state->loadingProduct());
        // The refresh itself succeeded here. The error speaks of the product, which the published
        // entries do not contain.
        QCOMPARE(c.state->productError(), std::optional(QStringLiteral("共享目录暂无该品种，等待目录更新")));
        QCOMPARE(c.rows(), rows);

        // A later change of the catalog's failures speaks for the product: it has none.
        static_cast<void>(c.catalog->refresh());
        c.remote.fail(QStringLiteral("共享目录服务暂不可用"));
        QCOMPARE(c.state->productError(), std::nullopt);
        QVERIFY(!c.state->loadingProduct());
    }

    void reloadingRestartsAndTheOlderTaskWritesNothing()
    {
        // The catalog holds one RB month and the product is SC, so there are no rows and no
        // selection until SC2508 is published.
        Comparison c(QList<CatalogEntry>{rb2507});
        c.open(crude);
        QVERIFY(c.state->loadingProduct());
        c.state->step(1); // nothing to step through
        QCOMPARE(c.state->selected(), std::nullopt);

        c.state->reload();
        CatalogTesting::spin();
        QCOMPARE(c.state->taskKey(), QStringLiteral("nf_SC0:1"));
        // The refresh still runs for the first task; the second found no SC row at once.
        QVERIFY(!c.state->loadingProduct());
        QCOMPARE(c.state->productError(), std::optional(QStringLiteral("共享目录暂无该品种，等待目录更新")));

        // Both counts start after the reload, so they show just what the publish and the end of
        // the first task cause. A write by the outdated task would appear as a status signal or an
        // extra quote call.
        QSignalSpy status(c.state.get(), &ProductComparisonState::statusChanged);
        const qsizetype quoteCalls = c.f.quotes.calls.size();
        c.publish({rb2507, monthContract(QStringLiteral("SC2508"), QStringLiteral("能源中心"))});
        QCOMPARE(c.f.quotes.calls.size(), quoteCalls);
        // The new rows arrive through the catalog's change; the first task's end changes nothing.
        QCOMPARE(c.rows(), QStringList{"nf_SC2508"});
        QCOMPARE(status.count(), 0);
        QVERIFY(!c.state->loadingProduct());
        QCOMPARE(c.state->productError(), std::optional(QStringLiteral("共享目录暂无该品种，等待目录更新")));
    }

    void aWindowClosedWhileLoadingIsNeverTouchedAgain()
    {
        Comparison c;
        c.open(rebar);
        QVERIFY(c.state->loadingProduct());
        // The refresh is still running when the state goes. Its end must not reach the destroyed
        // object, and a late write would show as a filled list or a new quote call.
        c.state.reset();
        QVERIFY(c.quoted().isEmpty());
        const qsizetype quoteCalls = c.f.quotes.calls.size();
        c.publish(start);
        QCOMPARE(c.f.quotes.calls.size(), quoteCalls);
        QVERIFY(c.quoted().isEmpty());
    }

    void catalogChangesKeepTheSelectionWhileItIsListed()
    {
        Comparison c;
        c.open(rebar);
        c.publish(start);
        c.state->choose(QStringLiteral("nf_RB2601"));

        // Each publish answers a running refresh, so a new one is started before it.
        static_cast<void>(c.catalog->refresh());
        c.publish(QList<CatalogEntry>(start) << monthContract(QStringLiteral("RB2508")));
        QCOMPARE(c.rows(), (QStringList{"nf_RB2507", "nf_RB2508", "nf_RB2510", "nf_RB2601"}));
        QCOMPARE(c.selected(), QStringLiteral("nf_RB2601"));

        static_cast<void>(c.catalog->refresh());
        c.publish({rebar0, rb2507, rb2510});
        QCOMPARE(c.rows(), (QStringList{"nf_RB2507", "nf_RB2510"}));
        // When the selected RB2601 leaves the catalog, the selection falls to the first row and
        // not back to RB2510, the product the window was opened for.
        QCOMPARE(c.selected(), QStringLiteral("nf_RB2507"));
    }

    void theQuoteListIsWrittenOnlyWhenItChanges()
    {
        Comparison c;
        c.open(rebar);
        // The spy is made after open(), so the first writing of the list is not counted.
        QSignalSpy written(&c.store(), &MarketStore::productInstrumentsChanged);
        // Another product's row changes nothing of RB.
        c.publish(QList<CatalogEntry>(start) << monthContract(QStringLiteral("CU2509")));
        QCOMPARE(written.count(), 0);
    }

    void theTableChoosesOnlyAmongTheRows()
    {
        Comparison c;
        c.open(rebar);
        QSignalSpy changed(c.state.get(), &ProductComparisonState::selectedChanged);
        // Three refusals in turn: no symbol, a month of another product, and the continuous
        // contract, which has no row. None of them may move the selection or emit the signal.
        c.state->choose(std::nullopt);
        c.state->choose(QStringLiteral("nf_CU2508"));
        c.state->choose(QStringLiteral("nf_RB0"));
        QCOMPARE(c.selected(), rebar.symbol);
        QCOMPARE(changed.count(), 0);
        c.state->choose(QStringLiteral("nf_RB2601"));
        QCOMPARE(c.selected(), QStringLiteral("nf_RB2601"));
    }

    void steppingWrapsAtBothEnds()
    {
        Comparison c;
        c.open(rebar);
        c.state->choose(QStringLiteral("nf_RB2601"));
        // The rows are RB2507, RB2510 and RB2601. From index 2 a step of 1 wraps to 0, a step of
        // -1 wraps back to 2, and the next one reaches 1.
        c.state->step(1);
        QCOMPARE(c.selected(), QStringLiteral("nf_RB2507"));
        c.state->step(-1);
        QCOMPARE(c.selected(), QStringLiteral("nf_RB2601"));
        c.state->step(-1);
        QCOMPARE(c.selected(), QStringLiteral("nf_RB2510"));
    }

    void anotherProductRestartsTheLoading()
    {
        Comparison c;
        c.open(rebar);
        c.publish(start);
        c.state->choose(QStringLiteral("nf_RB2601"));

        // The window stays open and shown() is not called again: the change in the store is enough
        // to replace task, rows, selection and quote list.
        c.store().setProductComparisonInstrument(cu2508.instrument);
        CatalogTesting::spin();
        QCOMPARE(c.state->taskKey(), QStringLiteral("nf_CU2508:0"));
        QCOMPARE(c.rows(), QStringList{"nf_CU2508"});
        QCOMPARE(c.selected(), QStringLiteral("nf_CU2508"));
        // One symbol twice: once as the single row and once as the source.
        QCOMPARE(c.quoted(), (QStringList{"nf_CU2508", "nf_CU2508"}));
    }

    void leavingStopsTheQuotesAndShowingLoadsAgain()
    {
        Comparison c;
        c.open(rebar);
        c.publish(start);
        c.state->choose(QStringLiteral("nf_RB2601"));
        c.state->left();
        QVERIFY(c.quoted().isEmpty());

        // Hidden, a catalog change pushes nothing into the market store.
        static_cast<void>(c.catalog->refresh());
        c.publish(QList<CatalogEntry>(start) << monthContract(QStringLiteral("RB2508")));
        QVERIFY(c.quoted().isEmpty());

        c.state->shown();
        CatalogTesting::spin();
        // Showing starts afresh: the choice of RB2601 is gone and the source is selected again.
        // RB2508, published while hidden, now has its row and its quote.
        QCOMPARE(c.selected(), rebar.symbol);
        QCOMPARE(c.quoted(), (QStringList{"nf_RB2507", "nf_RB2508", "nf_RB2510", "nf_RB2601", "nf_RB2510"}));
    }
};

QTEST_MAIN(TestProductComparisonState)
#include "tst_productcomparisonstate.moc"
