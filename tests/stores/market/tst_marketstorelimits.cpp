/*
 * Checks how the market store fetches price limits for quotes that carry none. A test fills the
 * store through LimitsFixture and starts a batch with refreshPriceLimits; each request then stays
 * open in limitCalls until the test answers it, with or without a snapshot. Accepted snapshots
 * show up in supplementalLimits and priceLimits, and the next permitted request in
 * limitRetryDates, measured on the fake steady clock. The later tests turn to the limits drawn on
 * candles, to answers arriving after a connection reset and to the adjustment mode.
 */
#include "Awaited.h"
#include "FakeMarketServices.h"
#include "FakeQuoteLoader.h"
#include "MarketStoreFixture.h"
#include "QuoteBuilders.h"
#include "market/quotes/MarketError.h"
#include "platform/FixedDate.h"

#include <QtTest>

namespace {

// Quote and snapshot share this time by default, which puts both in the same session; tests of a
// mismatch pass another one.
const QString stamp = QStringLiteral("2024-05-08 10:00:00");

// A domestic future without own limits, asking for a snapshot.
Quote limitQuote(const QString &symbol, const QString &at = stamp)
{
    Quote quote = quoteAt(symbol, at, 100);
    quote.previous = 95;
    // Drops the three characters of the prefix: "nf_A0" is asked for as "A0".
    quote.limitQuoteID = symbol.mid(3);
    return quote;
}

LimitSnapshot snapshotFor(const Quote &quote, const QString &at = stamp)
{
    // Both dereferences are unchecked, so the quote needs an identifier and `at` has to parse.
    // Copying the quote's previous price makes the snapshot match the quote it was built from.
    return {*quote.limitQuoteID, {105, 85}, *FixedDate::parseStamp(at, FixedDate::shanghai()), quote.previous};
}

struct LimitsFixture
{
    // Declared before the store fixture, which takes its services from it: the fake is built first
    // and destroyed last.
    FakeMarketServices fakes;
    MarketStoreFixture f{fakes.services()};

    // Favourites with due quotes; the selection is the first of them.
    void watch(const QStringList &symbols)
    {
        // The list must not be empty, because its first symbol becomes the selection.
        f.watch(symbols);
        f.store.setSelected(symbols.first());
        f.store.setMenuBarVisible(false);
        MarketStore::QuoteTable quotes;
        for (const QString &symbol : symbols)
            quotes.insert(symbol, limitQuote(symbol));
        f.store.setQuotes(quotes);
    }

    QStringList asked() const
    {
        QStringList symbols;
        for (const auto &call : fakes.limitCalls)
            symbols.append(call.detail);
        return symbols;
    }

    // `call` counts requests in the order they went out. Settling here means a test can check the
    // result, or the next request the answer set off, right after the call.
    void answer(int call, std::optional<LimitSnapshot> snapshot)
    {
        fakes.limitCalls[call].reply->resume(std::move(snapshot));
        FakeMarketServices::settle();
    }

    // Every open request, also those that answers start, without a snapshot.
    void answerAll()
    {
        // The size is read anew on each turn: an answer frees a slot, and the request that fills
        // it is appended behind the ones already there. Settled replies are skipped, so none is
        // resumed twice.
        for (int i = 0; i < fakes.limitCalls.size(); ++i)
            if (!fakes.limitCalls[i].reply->isSettled())
                answer(i, std::nullopt);
    }
};

} // namespace

class TestMarketStoreLimits : public QObject
{
    Q_OBJECT

private slots:
    // Lets the loads the store cancelled on its way out end.
    void cleanup() { FakeMarketServices::settle(); }

    void fourRequestsRunAtOnceActiveSymbolsFirst()
    {
        LimitsFixture l;
        l.watch({"nf_J0", "nf_A0", "nf_B0", "nf_C0", "nf_D0", "nf_E0", "nf_F0", "nf_G0", "nf_H0", "nf_I0"});
        // nf_E0 is sixth in the list, but its open chart moves it ahead even of the selected
        // nf_J0.
        l.f.store.registerActiveChart({"nf_E0", "nf_E0"}, QUuid::createUuid());
        l.f.refreshPriceLimits();
        QCOMPARE(l.asked(), QStringList({"nf_E0", "nf_J0", "nf_A0", "nf_B0"}));
        // A running batch makes further calls return at once.
        l.f.refreshPriceLimits();
        QCOMPARE(l.fakes.limitCalls.size(), 4);
        // One answer frees one slot, so exactly one more request follows: nf_C0, the next in the
        // list.
        l.answer(2, std::nullopt);
        QCOMPARE(l.asked().mid(4), QStringList({"nf_C0"}));
        l.answerAll();
        // Ten symbols give ten requests: nf_E0 is both chart and favourite and is still asked for
        // once.
        QCOMPARE(l.fakes.limitCalls.size(), 10);
        QCOMPARE(l.asked().last(), QString("nf_I0"));
    }

    void quotesWithOwnLimitsOrWithoutIdentifierAreNeverAsked()
    {
        LimitsFixture l;
        l.watch({"nf_A0", "nf_B0"});
        MarketStore::QuoteTable quotes = l.f.store.quotes();
        quotes["nf_A0"].priceLimits = PriceLimits{110, 90};
        quotes["nf_B0"].limitQuoteID = std::nullopt;
        l.f.store.setQuotes(quotes);
        // Even a stored matching snapshot does not beat the quote's own limits.
        l.f.refreshPriceLimits();
        // nf_A0 needs no snapshot and nf_B0 cannot be asked for, so the batch has no work and must
        // not stay marked as running.
        QVERIFY(l.fakes.limitCalls.isEmpty());
        QVERIFY(!l.f.limitsRunning());
        QCOMPARE(l.f.store.priceLimits(quotes["nf_A0"]), std::optional<PriceLimits>(PriceLimits{110, 90}));
        QCOMPARE(l.f.store.priceLimits(std::nullopt), std::nullopt);
        QVERIFY(!l.f.store.isLimitUp(std::nullopt));
    }

    void theNextRequestWaitsByOutcome_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<int>("wait");
        // The wait is in seconds and counts from the answer. nf_A0 is the selected symbol, being
        // the first one watched, and is asked again sooner than a mere favourite.
        QTest::newRow("selected with snapshot") << "nf_A0" << true << 15;
        QTest::newRow("favourite with snapshot") << "nf_B0" << true << 60;
        QTest::newRow("no snapshot") << "nf_A0" << false << 30;
    }

    void theNextRequestWaitsByOutcome()
    {
        QFETCH(QString, symbol);
        QFETCH(bool, answered);
        QFETCH(int, wait);
        LimitsFixture l;
        l.watch({"nf_A0", "nf_B0"});
        l.f.refreshPriceLimits();
        // Looked up, not assumed, since the order of requests is not the subject here. Two symbols
        // fit into the four slots, so both requests are open and `1 - call` is the other one.
        const int call = int(l.asked().indexOf(symbol));
        const Quote quote = l.f.store.quotes()[symbol];
        l.answer(call, answered ? std::optional<LimitSnapshot>(snapshotFor(quote)) : std::nullopt);
        // The other request has to end too, or the batch would go on running and the refreshes
        // below would return at once.
        l.answer(1 - call, std::nullopt);
        QCOMPARE(l.f.limitRetryDates()[symbol], l.fakes.steadyIn(wait));
        QCOMPARE(l.f.store.priceLimits(quote).has_value(), answered);
        QVERIFY(!l.f.limitsRunning());

        // One second short of the wait. In the 60 s row the other symbol, which waits 30 s, is
        // asked again here; answerAll closes that batch so that the last refresh can start a new
        // one.
        l.fakes.advance(wait - 1);
        l.f.refreshPriceLimits();
        QVERIFY(!l.asked().mid(2).contains(symbol));
        l.answerAll();
        l.fakes.advance(1);
        l.f.refreshPriceLimits();
        QVERIFY(l.asked().mid(2).contains(symbol));
    }

    void aSnapshotOfAnotherSessionBandIsNotAppliedAndTheStoredOneGoes()
    {
        LimitsFixture l;
        l.watch({"nf_A0"});
        l.f.refreshPriceLimits();
        l.answer(0, snapshotFor(l.f.store.quotes()["nf_A0"]));
        QCOMPARE(l.f.store.supplementalLimits().size(), 1);

        const Quote night = limitQuote("nf_A0", "2024-05-08 20:00:10");
        l.f.store.setQuotes({{"nf_A0", night}});
        // The stored snapshot belongs to the day: not shown against the night quote.
        QCOMPARE(l.f.store.priceLimits(night), std::nullopt);
        // Fifteen seconds is the wait of a selected symbol that got a snapshot; any sooner and no
        // second request would go out.
        l.fakes.advance(15);
        l.f.refreshPriceLimits();
        // Identifier and previous price still match; the snapshot merely dates from 40 s before
        // the quote, on the other side of 20:00. It is refused and the day's snapshot is removed
        // with it.
        l.answer(1, snapshotFor(night, "2024-05-08 19:59:30"));
        QVERIFY(l.f.store.supplementalLimits().isEmpty());
    }

    void limitUpNeedsAReturnedQuoteAtItsUpperLimit()
    {
        LimitsFixture l;
        l.watch({"nf_A0"});
        Quote quote = l.f.store.quotes()["nf_A0"];
        // The quote's last price is 100, exactly the upper limit set here.
        quote.priceLimits = PriceLimits{100, 90};
        QVERIFY(l.f.store.isLimitUp(quote));
        // The price is unchanged, but a symbol whose quote failed to load no longer counts as
        // limit up.
        l.f.store.setFailedSymbols({"nf_A0"});
        QVERIFY(!l.f.store.isLimitUp(quote));
    }

    void symbolsNoLongerWantedLoseTheirSnapshots()
    {
        LimitsFixture l;
        l.watch({"nf_A0", "nf_B0"});
        l.f.refreshPriceLimits();
        l.answer(0, snapshotFor(l.f.store.quotes()["nf_A0"]));
        l.answer(1, snapshotFor(l.f.store.quotes()["nf_B0"]));
        QCOMPARE(l.f.store.supplementalLimits().size(), 2);
        // Unfavouriting alone is not what the test relies on: the next pass clears both the
        // snapshot and the retry date of nf_B0.
        l.f.store.toggle("nf_B0");
        l.f.refreshPriceLimits();
        QCOMPARE(l.f.store.supplementalLimits().keys(), QStringList{"nf_A0"});
        QVERIFY(!l.f.limitRetryDates().contains("nf_B0"));
    }

    void candleLimitsFollowTheChartAdjustment_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<bool>("adjusted");
        QTest::addColumn<double>("upper");
        QTest::addColumn<double>("lower");
        // The adjustment below halves a price and adds 1, so 110 becomes 56 and 90 becomes 46.
        QTest::newRow("forward-adjusted stock") << "sh600519" << true << 56.0 << 46.0;
        QTest::newRow("future") << "nf_AU0" << false << 110.0 << 90.0;
    }

    void candleLimitsFollowTheChartAdjustment()
    {
        QFETCH(QString, symbol);
        QFETCH(bool, adjusted);
        QFETCH(double, upper);
        QFETCH(double, lower);
        MarketStoreFixture f;
        f.store.setSelected(symbol);
        Quote quote = quoteAt(symbol, stamp, 100);
        quote.priceLimits = PriceLimits{110, 90};
        f.store.setQuotes({{symbol, quote}});
        ContractHistoryData history;
        if (adjusted)
            history.adjustment = StockAdjustment{{{"2024-01-02", 2, 1}}};
        f.showHistory(history);
        QCOMPARE(f.store.candlePriceLimits(), std::optional<PriceLimits>(PriceLimits{upper, lower}));
        // Without an adjustment the candle limits are the quote's own.
        if (!adjusted)
            QCOMPARE(f.store.candlePriceLimits(), f.store.priceLimits(quote));
    }

    void aBatchEndingAfterAConnectionResetDiscardsItsAnswers()
    {
        FakeMarketServices fakes;
        FakeQuoteLoader quotes;
        MarketStoreFixture f{fakes.services(), quotes.loader()};
        f.watch({"nf_A0"});
        f.store.setSelected("nf_A0");
        quotes.limitQuotes = true;
        awaited(f.store.refresh());
        // This request is left open on purpose, so that the failing refresh below overtakes it.
        QCOMPARE(fakes.limitCalls.size(), 1);
        quotes.failure = std::make_exception_ptr(MarketError("断开"));
        awaited(f.store.refresh());
        QVERIFY(!f.limitsRunning());
        // The answer would fit the quote, yet it belongs to a batch from before the reset: it may
        // leave neither a snapshot nor a retry date behind.
        fakes.limitCalls[0].reply->resume(snapshotFor(limitQuote("nf_A0")));
        FakeMarketServices::settle();
        QVERIFY(f.store.supplementalLimits().isEmpty());
        QVERIFY(f.limitRetryDates().isEmpty());
    }

    void settingTheAdjustmentModeStoresItAndFreesTheChart_data()
    {
        QTest::addColumn<StockAdjustmentMode>("mode");
        QTest::addColumn<bool>("freed");
        // A new fixture starts in forward mode, so this row assigns the value already in place.
        QTest::newRow("same") << StockAdjustmentMode::forward << false;
        QTest::newRow("new") << StockAdjustmentMode::none << true;
    }

    void settingTheAdjustmentModeStoresItAndFreesTheChart()
    {
        QFETCH(StockAdjustmentMode, mode);
        QFETCH(bool, freed);
        MarketStoreFixture f;
        const SteadyTime later = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        f.setChartRetryAt(later);
        f.store.setStockAdjustmentMode(mode);
        // The mode is written even when it does not change; the chart's waiting time is cut short
        // for a real change alone.
        QCOMPARE(f.writes, QStringList{"stockAdjustmentMode"});
        QCOMPARE(f.preferences->text("stockAdjustmentMode"), std::optional<QString>(StockAdjustmentModes::rawValue(mode)));
        QCOMPARE(f.chartRetryAt() < later, freed);
    }
};

// The class is defined in this source file, so the moc output with its meta-object has to be
// included after it.
QTEST_GUILESS_MAIN(TestMarketStoreLimits)
#include "tst_marketstorelimits.moc"
