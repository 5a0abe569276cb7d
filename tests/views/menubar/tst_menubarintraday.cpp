/*
 * Drives the loop that keeps the menu bar's intraday chart up to date, with fake services in place
 * of downloads, sleeps and the clock. Starting the loop records a load at once; answering it leads
 * to a sleep, and ending that sleep starts the next round. The tests answer a reply, settle the
 * event loop, then read the chart store directly or through body and chartInputs. A loop lasts
 * until its CancelSource is destroyed.
 */
#include "../../stores/market/FakeMarketServices.h"
#include "../../stores/market/MarketStoreFixture.h"
#include "IntradayBuilders.h"
#include "QuoteBuilders.h"
#include "market/quotes/MarketError.h"
#include "stores/monitor/ComparisonChartStore.h"
#include "views/menubar/MenuBarIntraday.h"

#include <QTest>
#include <memory>

namespace {

const Instrument moutai{QStringLiteral("sh600519"), QStringLiteral("贵州茅台")};

// Two points ending at 09:31 with 101, the price that a later quote of the same minute replaces.
IntradaySeries morning()
{
    return dayOf(QStringLiteral("2024-05-08"), {minuteAt(QStringLiteral("09:30"), 100), minuteAt(QStringLiteral("09:31"), 101)});
}

// A chart store and its loop over one market store; every load and sleep waits for the test.
struct Loop
{
    Loop() { f.store.setInstruments({moutai}); }
    ~Loop()
    {
        // Cancels first and then lets the loop run out while the stores it uses still exist; the
        // members are destroyed only after this body.
        loop.reset();
        FakeMarketServices::settle();
    }

    void start()
    {
        // The assignment destroys the previous source, so an older loop is cancelled before the
        // new one starts.
        loop = std::make_unique<CancelSource>();
        // The result is dropped, so the token is what the test has left to end the loop.
        static_cast<void>(MenuBarIntraday::run(f.store, chart, fake.services(), loop->token()));
    }

    // Declared first because the two stores below are built from its services; it is also
    // destroyed last.
    FakeMarketServices fake;
    MarketStoreFixture f{fake.services()};
    ComparisonChartStore chart{moutai, MenuBarIntraday::preference(), fake.services()};
    std::unique_ptr<CancelSource> loop;
};

} // namespace

class TestMenuBarIntraday : public QObject
{
    Q_OBJECT

private slots:
    void theKeyJoinsGenerationAndRefresh()
    {
        MarketStoreFixture f;
        f.store.setConnectionGeneration(3);
        // No refresh has been set yet, so the second part reads 0.
        QCOMPARE(MenuBarIntraday::key(f.store), QStringLiteral("3:0"));
        f.store.setMonitorRefresh(2);
        QCOMPARE(MenuBarIntraday::key(f.store), QStringLiteral("3:2"));
    }

    // A series wins over a failure, a failure over the placeholder; the reference is the
    // store's own for the quote.
    void theBodyFollowsTheChartStore()
    {
        Loop l;
        QVERIFY(l.chart.intradayMode());
        QCOMPARE(MenuBarIntraday::body(l.chart), MenuBarIntraday::Body::placeholder);
        l.start();
        QCOMPARE(l.fake.intradayCalls.size(), 1);
        l.fake.intradayCalls.last().reply->fail(std::make_exception_ptr(MarketError(QStringLiteral("无法连接服务器"))));
        FakeMarketServices::settle();
        QCOMPARE(MenuBarIntraday::body(l.chart), MenuBarIntraday::Body::failure);

        // The fake sleep ends only when its reply is resumed, so the clock has to be moved
        // separately.
        l.fake.advance(60);
        l.fake.sleeps.last().reply->resume();
        FakeMarketServices::settle();
        QCOMPARE(l.fake.intradayCalls.size(), 2);
        l.fake.intradayCalls.last().reply->resume(morning());
        FakeMarketServices::settle();
        QCOMPARE(MenuBarIntraday::body(l.chart), MenuBarIntraday::Body::chart);

        Quote quote = quoteAt(moutai.symbol, QStringLiteral("2024-05-08 09:31:00"), 101);
        // Unlike the series' prices of 100 and 101, so a reference of 98 shows that it came from
        // the quote.
        quote.previous = 98;
        l.f.store.setQuotes({{moutai.symbol, quote}});
        const TodayIntradayInputs inputs = MenuBarIntraday::chartInputs(l.f.store, l.chart);
        QCOMPARE(inputs.reference, std::optional(98.0));
        QCOMPARE(inputs.instrument, moutai);
        QCOMPARE(inputs.series.day, QStringLiteral("2024-05-08"));
    }

    // Rounds begin on whole seconds: a round that started at .250 and took 0.5 s waits 0.25 s.
    void eachRoundLoadsThenWaitsForTheNextWholeSecond()
    {
        Loop l;
        // The clock now stands at .250; with the download's 0.5 s it reaches .750, which leaves
        // 250 ms to the next whole second.
        l.fake.now = l.fake.now.addMSecs(250);
        l.start();
        QCOMPARE(l.fake.intradayCalls.size(), 1);
        QCOMPARE(l.fake.intradayCalls.last().instrument, moutai);
        l.fake.advance(0.5);
        l.fake.intradayCalls.last().reply->resume(morning());
        FakeMarketServices::settle();
        QCOMPARE(l.fake.sleeps.size(), 1);
        // The detail of a recorded sleep is its length in milliseconds, as text.
        QCOMPARE(l.fake.sleeps.last().detail, QStringLiteral("250"));
        QCOMPARE(l.fake.intradayCalls.size(), 1);

        l.fake.advance(0.25);
        l.fake.sleeps.last().reply->resume();
        FakeMarketServices::settle();
        QCOMPARE(l.fake.intradayCalls.size(), 2);

        // Cancelled: the loop ends and loads nothing more.
        l.loop.reset();
        FakeMarketServices::settle();
        // The second load is still unanswered when the loop is cancelled, so neither a third load
        // nor a second sleep may follow.
        QCOMPARE(l.fake.intradayCalls.size(), 2);
        QCOMPARE(l.fake.sleeps.size(), 1);
    }

    // A restarted loop clears what was shown and loads at once.
    void aNewLoopStartsFromThePlaceholder()
    {
        Loop l;
        l.start();
        l.fake.intradayCalls.last().reply->resume(morning());
        FakeMarketServices::settle();
        QVERIFY(l.chart.intraday());
        l.start();
        // There is no settle() in between: clearing and the new load must both happen before run()
        // first waits.
        QVERIFY(!l.chart.intraday());
        QCOMPARE(MenuBarIntraday::body(l.chart), MenuBarIntraday::Body::placeholder);
        QCOMPARE(l.fake.intradayCalls.size(), 2);
    }

    // While the store recovers its quotes nothing loads, but the round still merges the quote.
    void withoutChartLoadsTheQuoteIsStillMerged()
    {
        Loop l;
        l.start();
        l.fake.intradayCalls.last().reply->resume(morning());
        FakeMarketServices::settle();
        QCOMPARE(l.chart.intraday()->points.last().price, 101);

        l.f.setRecovering(true);
        // Keeps the store's signals from reaching anyone, so the new price can only arrive through
        // the round itself.
        QSignalBlocker quiet(&l.f.store);
        l.f.store.setQuotes({{moutai.symbol, quoteAt(moutai.symbol, QStringLiteral("2024-05-08 09:31:30"), 103)}});
        l.fake.advance(1);
        l.fake.sleeps.last().reply->resume();
        FakeMarketServices::settle();
        // Still one load but a second sleep: the round ran to its end without downloading.
        QCOMPARE(l.fake.intradayCalls.size(), 1);
        QCOMPARE(l.fake.sleeps.size(), 2);
        QCOMPARE(l.chart.intraday()->points.last().price, 103);
    }
};

QTEST_GUILESS_MAIN(TestMenuBarIntraday)
#include "tst_menubarintraday.moc"
