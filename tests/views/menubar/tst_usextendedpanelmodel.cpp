/*
 * Runs USExtendedPanelModel over a market store and the fake feed, and checks its download loop.
 * Appearing adds the stock to the store's watched symbols and starts a loop keyed by the session
 * and the matching quote's day; each round downloads, keeps the data or an error, and sleeps. A
 * new key cancels the running loop, clears the data and starts another, while further quotes under
 * the same key only move the displayed series. The tests answer the newest download, wake the
 * newest sleep, and compare the model and the panel texts made from it.
 */
#include "../../stores/market/FakeMarketServices.h"
#include "../../stores/market/FakeQuoteLoader.h"
#include "../../stores/market/MarketStoreFixture.h"
#include "USExtendedTesting.h"
#include "market/quotes/MarketError.h"
#include "market/theme/FixedPoint.h"
#include "sources/gate/OrvelRequestFailure.h"
#include "views/menubar/USExtendedPanelModel.h"
#include "views/menubar/USExtendedPanelTexts.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

using namespace USExtendedTesting;
using std::chrono::milliseconds;

namespace {

// A panel model on screen over a store whose own loops wait for the test.
struct Panel
{
    explicit Panel(const std::optional<USExtendedQuote> &extended = std::nullopt,
                   USExtendedSession session = USExtendedSession::pre)
    {
        // Set before appear(), which makes the store poll: with the loader holding, quotes change
        // only when a test sets them.
        quotes.holding = true;
        // The quote is in the store before the model exists, so the very first download can
        // already ask for its day.
        if (extended)
            f.store.setQuotes({{apple.symbol, appleQuote(extended)}});
        model = std::make_unique<USExtendedPanelModel>(f.store, apple, session, feed.services());
        // The first download is recorded before this returns, so tests can look at it without
        // settling.
        model->appear();
    }
    ~Panel()
    {
        // The model goes first, which cancels its loop; settling then lets that loop end while the
        // feed and the store still exist.
        model.reset();
        FakeMarketServices::settle();
    }

    void setExtended(const std::optional<USExtendedQuote> &extended, double last = 198)
    {
        // Replaces all of the store's quotes, then settles so the model has taken in the change
        // before the next check.
        f.store.setQuotes({{apple.symbol, appleQuote(extended, last)}});
        FakeFeed::settle();
    }
    // Needs a displayed series with at least one point.
    QString lastPrice() const { return fixedPoint(model->displayed()->points.last().price, 2); }

    // The order matters: the store is built from the two fakes above it, and the model uses the
    // store and the feed, so each member comes after what it depends on.
    FakeMarketServices services;
    FakeQuoteLoader quotes;
    MarketStoreFixture f{services.services(), quotes.loader()};
    FakeFeed feed;
    std::unique_ptr<USExtendedPanelModel> model;
};

// A fixed date, so no result depends on the day the tests run.
const QString today = QStringLiteral("2025-03-14");

// The first argument is the minute of the day: 8 * 60 is 08:00, so two prices give points at 08:00
// and 08:01.
QList<IntradayPoint> minutesFrom(int first, const QList<double> &prices)
{
    QList<IntradayPoint> points;
    for (qsizetype i = 0; i < prices.size(); ++i)
        points.append(minuteAt(IntradayTimeline::minuteLabels().at(first + int(i)), prices[i]));
    return points;
}

} // namespace

class TestUSExtendedPanelModel : public QObject
{
    Q_OBJECT

private slots:
    // The store's loops end after the store: let them.
    void cleanup() { FakeMarketServices::settle(); }

    void theStockJoinsTheQuoteRefreshWhileOnScreen()
    {
        Panel p;
        QVERIFY(p.f.watchedSymbols().contains(apple.symbol));
        QCOMPARE(p.quotes.calls.size(), 1); // the store polls
        QVERIFY(p.quotes.calls.first().symbols.contains(apple.symbol));
        QCOMPARE(p.feed.downloads.size(), 1);

        // Leaving the screen ends both parts: the stock is no longer watched and the download
        // under way is cancelled.
        p.model->disappear();
        QVERIFY(!p.f.watchedSymbols().contains(apple.symbol));
        QVERIFY(p.feed.downloads.last().token.isCancelled());
        p.model->appear();
        QVERIFY(p.f.watchedSymbols().contains(apple.symbol));
        // Coming back starts a new loop with its own token instead of reviving the cancelled one.
        QCOMPARE(p.feed.downloads.size(), 2);
        QVERIFY(!p.feed.downloads.last().token.isCancelled());
    }

    void withoutAQuoteYahoosLatestDayIsShown()
    {
        Panel p;
        QCOMPARE(p.model->loadKey(), QStringLiteral("pre:latest"));
        // No day is passed, which leaves the choice to the feed; the answer below is for the day
        // before.
        QCOMPARE(p.feed.downloads.first().day, std::nullopt);
        QCOMPARE(p.feed.downloads.first().session, USExtendedSession::pre);
        QVERIFY(p.model->loading());
        QCOMPARE(USExtendedPanelTexts::placeholder(p.model->error(), p.model->loading(), p.model->session()),
                 QStringLiteral("加载盘前分时…"));

        p.feed.answer(preMarket("2025-03-13", minutesFrom(8 * 60, {201, 202})));
        QVERIFY(!p.model->loading());
        QCOMPARE(p.model->data()->series.day, QStringLiteral("2025-03-13"));
        // There is no live quote to merge, so the downloaded series is shown unchanged.
        QCOMPARE(p.model->displayed(), p.model->data()->series);
        const auto block = USExtendedPanelTexts::changeBlock(p.model->matchingQuote(), p.model->data());
        // The last price of 202 against the default reference of 200 is a rise of 2, or +1.00%.
        // The stamp below joins the series' day with its last minute.
        QCOMPARE(block->change, QStringLiteral("盘前 +1.00%"));
        QCOMPARE(block->price, QStringLiteral("202.00"));
        QCOMPARE(block->stamp, QStringLiteral("2025-03-13 08:01 美东 · Yahoo"));
        QCOMPARE(USExtendedPanelTexts::sourceNote(p.model->error(), false), QStringLiteral("报价与分时：Yahoo Finance"));
    }

    void aMatchingQuoteAsksForItsDay()
    {
        Panel p(extendedAt(today + QStringLiteral(" 08:01:30"), 203));
        QCOMPARE(p.model->loadKey(), QStringLiteral("pre:2025-03-14"));
        // The day comes from the quote's own stamp, not from a clock.
        QCOMPARE(p.feed.downloads.first().day, today);
        // The download ends with 202 at 08:01, and the quote stamped 08:01:30 belongs to that
        // minute, so 203 is displayed.
        p.feed.answer(preMarket(today, minutesFrom(8 * 60, {201, 202})));
        // The live price moves the newest minute at once.
        QCOMPARE(p.lastPrice(), QStringLiteral("203.00"));

        // A quote of the other session is no matching quote: the picker's session loads alone.
        Panel post(extendedAt(today + QStringLiteral(" 16:30:00"), 203, 1, USExtendedSession::post));
        QVERIFY(!post.model->matchingQuote());
        QCOMPARE(post.model->loadKey(), QStringLiteral("pre:latest"));
    }

    void anotherSessionStartsAfresh()
    {
        Panel p;
        p.feed.answer(preMarket(today, minutesFrom(8 * 60, {201})));
        // Starts a second round, so the switch below meets a loop that has data on show and a
        // download under way.
        p.feed.wake();
        QCOMPARE(p.feed.downloads.size(), 2);
        QSignalSpy restarts(p.model.get(), &USExtendedPanelModel::loopStarted);

        p.model->setSession(USExtendedSession::post);
        QCOMPARE(restarts.size(), 1);
        QVERIFY(p.feed.downloads[1].token.isCancelled());
        // The new loop's download is there as soon as setSession returns, with no settling in
        // between.
        QCOMPARE(p.feed.downloads.size(), 3);
        QCOMPARE(p.feed.downloads.last().session, USExtendedSession::post);
        QCOMPARE(p.model->loadKey(), QStringLiteral("post:latest"));
        QVERIFY(!p.model->data());
        QVERIFY(p.model->loading());
        QCOMPARE(USExtendedPanelTexts::placeholder(p.model->error(), p.model->loading(), p.model->session()),
                 QStringLiteral("加载盘后分时…"));

        // The cancelled loop's answer writes nothing.
        p.feed.downloads[1].reply->resume(preMarket(today, minutesFrom(8 * 60, {201, 205})));
        FakeFeed::settle();
        // Without the token check this late pre-market series would appear under the post-market
        // session.
        QVERIFY(!p.model->data());
        QVERIFY(p.model->loading());

        // Going back does not restore the earlier pre-market data; this is a new loop that begins
        // empty.
        p.model->setSession(USExtendedSession::pre);
        QCOMPARE(restarts.size(), 2);
        QCOMPARE(p.feed.downloads.size(), 4);
        QCOMPARE(p.feed.downloads.last().session, USExtendedSession::pre);
        QVERIFY(!p.model->data());
    }

    // A failed quote refresh empties the store's quotes: the matching quote is gone and the
    // loop asks for the latest day again; the quote's return asks for its day.
    void theMatchingQuotesDayKeysTheLoop()
    {
        Panel p(extendedAt(today + QStringLiteral(" 08:01:30"), 203));
        p.feed.answer(preMarket(today, minutesFrom(8 * 60, {201})));
        // The key goes from pre:2025-03-14 to pre:latest, and that alone restarts the loop and
        // drops the data.
        p.f.store.setQuotes({});
        FakeFeed::settle();
        QCOMPARE(p.model->loadKey(), QStringLiteral("pre:latest"));
        QCOMPARE(p.feed.downloads.size(), 2);
        QCOMPARE(p.feed.downloads.last().day, std::nullopt);
        QVERIFY(!p.model->data());

        p.setExtended(extendedAt(QStringLiteral("2025-03-17 04:00:05"), 203));
        QCOMPARE(p.feed.downloads.size(), 3);
        QCOMPARE(p.feed.downloads.last().day, QStringLiteral("2025-03-17"));
        // Other quotes of the same day keep the loop.
        p.setExtended(extendedAt(QStringLiteral("2025-03-17 04:00:45"), 204));
        // The key holds the day and not the time, so 40 seconds later nothing restarts.
        QCOMPARE(p.feed.downloads.size(), 3);
    }

    // Rounds begin once a second while a download is quick, and 0.1 s after a slow one.
    void theCadenceFollowsTheDownloadsTime_data()
    {
        QTest::addColumn<double>("download");
        QTest::addColumn<int>("sleep");
        QTest::newRow("instant") << 0.0 << 1000;
        // The sleep is what remains of 1000 ms: 1000 - 300 = 700. After 0.95 s only 50 would
        // remain and after 1.2 s less than nothing, so both get the minimum of 100.
        QTest::newRow("0.3 s") << 0.3 << 700;
        QTest::newRow("0.95 s") << 0.95 << 100;
        QTest::newRow("1.2 s") << 1.2 << 100;
    }

    void theCadenceFollowsTheDownloadsTime()
    {
        QFETCH(double, download);
        QFETCH(int, sleep);
        Panel p;
        p.feed.answer(preMarket(today, minutesFrom(8 * 60, {201})), download);
        QCOMPARE(p.feed.sleeps.size(), 1);
        QCOMPARE(p.feed.sleeps.last().duration, milliseconds(sleep));
        p.feed.wake();
        QCOMPARE(p.feed.downloads.size(), 2);
        // The answer was for 2025-03-14, yet the next round asks for the latest day again, since
        // only a matching quote fixes the day.
        QCOMPARE(p.feed.downloads.last().day, std::nullopt);
    }

    // Each wait counts from the start of the failed round; a service's own wait wins when longer,
    // an absurd one is capped at ten minutes.
    void failuresBackOff_data()
    {
        // The wait the service asks for; 0: a plain failure.
        QTest::addColumn<double>("requested");
        QTest::addColumn<double>("download");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QList<qint64>>("sleeps");
        // The waits double from 2 s and stop at 60: 2, 4, 8, 16, 32, 60, 60. Each is shortened by
        // the download's 0.5 s, so the first sleep is 1500 ms.
        QTest::newRow("day not returned yet")
            << 0.0 << 0.5 << "Yahoo 暂未返回 2025-03-14盘前分时，自动重试"
            << QList<qint64>{1500, 3500, 7500, 15500, 31500, 59500, 59500};
        // The longer of the two waits counts: 30 s beats 2, 4, 8 and 16, then the model's own 32
        // and 60 take over. Less 0.5 s, that gives 29500 four times, 31500 and 59500.
        QTest::newRow("rate limited") << 30.0 << 0.5 << "Yahoo 分时限流（429），自动重试"
                                      << QList<qint64>{29500, 29500, 29500, 29500, 31500, 59500};
        // So many seconds do not fit into an integer count of milliseconds, so the limit of 600 s
        // has to apply before the conversion.
        QTest::newRow("absurd wait asked") << 1e300 << 0.5 << "Yahoo 分时限流（429），自动重试"
                                           << QList<qint64>{600'000 - 500};
        // 2 s less the 3 s download is negative and becomes the minimum of 100 ms; then 4 - 3
        // gives 1000 and 8 - 3 gives 5000.
        QTest::newRow("slower than the wait") << 0.0 << 3.0 << "Yahoo 暂未返回 2025-03-14盘前分时，自动重试"
                                              << QList<qint64>{100, 1000, 5000};
    }

    void failuresBackOff()
    {
        QFETCH(double, requested);
        QFETCH(double, download);
        QFETCH(QString, error);
        QFETCH(QList<qint64>, sleeps);
        Panel p;
        // Each pass is one failed round: the download fails, the sleep is checked, and waking it
        // starts the download that the next pass fails.
        for (qsizetype i = 0; i < sleeps.size(); ++i) {
            if (requested == 0)
                p.feed.fail(std::make_exception_ptr(MarketError(QStringLiteral("Yahoo 暂未返回 2025-03-14盘前分时"))),
                            download);
            else
                p.feed.fail(std::make_exception_ptr(OrvelRequestFailure(QStringLiteral("Yahoo 分时限流（429）"),
                                                                        requested,
                                                                        OrvelConnectionIssue::limited)),
                            download);
            // The shown error is the exception's own message with the note on retrying added.
            QCOMPARE(p.model->error(), error);
            // A failure ends the loading state even though there is still no data, which lets the
            // panel show the error instead of the loading text.
            QVERIFY(!p.model->loading());
            QVERIFY(!p.model->data());
            QCOMPARE(p.feed.sleeps.last().duration, milliseconds(sleeps[i]));
            p.feed.wake();
        }
        // The error stays set while the next download is under way, so the placeholder does not
        // flicker back to loading.
        QCOMPARE(USExtendedPanelTexts::placeholder(p.model->error(), false, p.model->session()), error);
        // A success starts the count again.
        p.feed.answer(preMarket(today, minutesFrom(8 * 60, {201})));
        QCOMPARE(p.model->error(), std::nullopt);
        p.feed.wake();
        p.feed.fail(std::make_exception_ptr(MarketError(QStringLiteral("x"))), 0.5);
        // The first wait again: 2 s less the download's 0.5 s. Without the reset it would still be
        // close to 60 s.
        QCOMPARE(p.feed.sleeps.last().duration, milliseconds(1500));
    }

    void aFailureAfterASuccessKeepsTheChart()
    {
        Panel p;
        p.feed.answer(preMarket(today, minutesFrom(8 * 60, {201, 202})));
        p.feed.wake();
        p.feed.fail(std::make_exception_ptr(MarketError(QStringLiteral("网络连接失败"))));
        // Data and error can be set together: the old chart stays while the source line reports
        // the failure.
        QCOMPARE(p.model->data()->series.points.size(), 2);
        QCOMPARE(p.model->error(), QStringLiteral("网络连接失败，自动重试"));
        QCOMPARE(USExtendedPanelTexts::sourceNote(p.model->error(), false), QStringLiteral("网络连接失败，自动重试"));
        p.feed.wake();
        p.feed.answer(preMarket(today, minutesFrom(8 * 60, {201, 202, 203})));
        // The next success clears the error and replaces the series as a whole.
        QCOMPARE(p.model->error(), std::nullopt);
        QCOMPARE(p.model->data()->series.points.size(), 3);
    }

    void aCancelledLoopWritesNothing()
    {
        Panel p;
        p.feed.answer(preMarket(today, minutesFrom(8 * 60, {201})));
        // Puts a second download under way, the one that is cancelled and then fails.
        p.feed.wake();
        QSignalSpy changes(p.model.get(), &USExtendedPanelModel::changed);
        p.model->disappear();
        p.feed.downloads.last().reply->fail(std::make_exception_ptr(MarketError(QStringLiteral("x"))));
        FakeFeed::settle();
        QCOMPARE(p.model->error(), std::nullopt);
        // The spy was set before disappear(), so leaving the screen must not signal a change
        // either.
        QCOMPARE(changes.size(), 0);
        // This is the sleep that was already ended; a cancelled round must not begin another.
        QCOMPARE(p.feed.sleeps.size(), 1);
    }

    // Live quotes move the newest minute only when they belong to it; equal ones are dropped.
    void liveQuotesMoveTheNewestMinute()
    {
        // The quote agrees with the last downloaded price, so merging it leaves 202 on show.
        Panel p(extendedAt(today + QStringLiteral(" 08:01:10"), 202));
        p.feed.answer(preMarket(today, minutesFrom(8 * 60, {201, 202})));
        QCOMPARE(p.lastPrice(), QStringLiteral("202.00"));
        QSignalSpy changes(p.model.get(), &USExtendedPanelModel::changed);
        // A copy, so later checks compare with the series as it was displayed at this point.
        const auto shown = p.model->displayed();

        // A minute before the last point, and a non-positive price, change nothing shown.
        p.setExtended(extendedAt(today + QStringLiteral(" 08:00:50"), 209));
        // The quote of 08:00:50 lies before the last point at 08:01, so its 209 is ignored.
        QCOMPARE(p.model->displayed(), shown);
        // The stamp falls into the newest minute, so it is the price of 0 alone that rules this
        // quote out.
        p.setExtended(extendedAt(today + QStringLiteral(" 08:01:20"), 0));
        QCOMPARE(p.model->displayed(), shown);

        p.setExtended(extendedAt(today + QStringLiteral(" 08:01:40"), 204.5));
        QCOMPARE(p.lastPrice(), QStringLiteral("204.50"));
        // Forgets the signals of the accepted quote, so the count below belongs to the repeated
        // one.
        changes.clear();
        // The same extended quote again, with another regular price: dropped.
        p.setExtended(extendedAt(today + QStringLiteral(" 08:01:40"), 204.5), 197);
        // The store's quote did change, its regular price going from 198 to 197, but the model
        // compares the extended part only.
        QCOMPARE(changes.size(), 0);
        // A newer minute joins the series.
        p.setExtended(extendedAt(today + QStringLiteral(" 08:02:05"), 205));
        // 08:02 comes after the last point at 08:01, so a third point is added and the one before
        // it stays.
        QCOMPARE(p.model->displayed()->points.size(), 3);
        QCOMPARE(p.lastPrice(), QStringLiteral("205.00"));
    }

    void aQuoteOfTheOtherSessionChangesNothingShown()
    {
        Panel p;
        p.feed.answer(preMarket(today, minutesFrom(8 * 60, {201, 202})));
        const auto shown = p.model->displayed();
        // It has the same day as the chart but the other session; the day alone does not make a
        // quote match.
        p.setExtended(extendedAt(today + QStringLiteral(" 16:01:10"), 230, 5, USExtendedSession::post));
        QCOMPARE(p.model->displayed(), shown);
        QCOMPARE(p.model->loadKey(), QStringLiteral("pre:latest"));
        // With the key unchanged, the loop goes on and no download is added.
        QCOMPARE(p.feed.downloads.size(), 1);
    }
};

QTEST_MAIN(TestUSExtendedPanelModel)
#include "tst_usextendedpanelmodel.moc"
