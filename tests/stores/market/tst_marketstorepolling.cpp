/*
 * Checks the store's three polling loops: connection health, quotes and the chart. PollingFixture
 * replaces their surroundings, so nothing waits in real time: each sleep is recorded with its
 * length and lasts until a test resumes it, and quote and history requests stay open until
 * answered. Tests move time with advance and shift the wall clock separately through `now`, which
 * shows that waits do not depend on it. Retry timing is played through by run, which fires sleeps
 * and failures in the order of their due times.
 */
#include "CandleBuilders.h"
#include "FakeMarketServices.h"
#include "FakeQuoteLoader.h"
#include "MarketStoreFixture.h"
#include "market/quotes/MarketError.h"
#include "platform/FixedDate.h"
#include "sources/gate/OrvelRequestFailure.h"
#include "stores/market/LiveRefreshCadence.h"

#include <QtTest>
#include <numeric>

using namespace std::chrono_literals;

namespace {

// Drives the polling loops by hand. The fakes and `sent` are declared before the store fixture
// because its initializer uses them and the store's loops may still reach them while it is
// destroyed.
struct PollingFixture
{
    PollingFixture()
    {
        // Keeps quote requests open, so that a test decides when and how each one ends.
        quotes.holding = true;
        f->watch({"nf_AU0"});
        f->store.setSelected("nf_AU0");
    }

    FakeMarketServices fakes;
    FakeQuoteLoader quotes;
    // When each quote request went out.
    QList<SteadyTime> sent;
    // Held by pointer so that a test can destroy the store while the fakes live on. The wrapper
    // notes the steady time before it passes the request on, which keeps sent[i] in step with
    // quotes.calls[i]; run depends on that pairing.
    std::unique_ptr<MarketStoreFixture> f = std::make_unique<MarketStoreFixture>(
        fakes.services(), [this, load = quotes.loader()](QStringList symbols, CancelToken token) {
            sent.append(fakes.steadyNow);
            return load(std::move(symbols), std::move(token));
        });

    MarketStore &store() { return f->store; }

    // Ends every pending sleep, so that each loop waiting in one makes its next pass.
    void wakeAll()
    {
        // Counted before anything is resumed: a woken loop can add its next sleep to the list, and
        // that one has to stay pending.
        const qsizetype pending = fakes.sleeps.size();
        for (qsizetype i = 0; i < pending; ++i)
            fakes.sleeps[i].reply->resume();
        FakeMarketServices::settle();
    }

    // Runs the clocks on by `seconds` as the event loop would: every held quote request fails
    // with `failure` `took` seconds after it went out, and every sleep ends when its timer
    // fires, `early` before it is due when it is 20 ms or longer (a coarse timer).
    void run(double seconds, double took, const std::exception_ptr &failure, std::chrono::milliseconds early)
    {
        const SteadyTime end = fakes.steadyIn(seconds);
        // Each turn finds the earliest open event, moves the clock there, fires it and lets the
        // loops react, so the next turn sees the sleeps and requests that resulted. History
        // requests are not looked at; the chart loop stays in whatever load it has open.
        while (true) {
            SteadyTime next = SteadyTime::max();
            std::function<void()> fire;
            for (auto &sleep : fakes.sleeps) {
                const std::chrono::milliseconds asked(sleep.detail.toLongLong());
                // With `early` at 5 ms a sleep of 2000 ms ends after 1995 ms, while one of 10 ms
                // ends exactly on time.
                const SteadyTime fires = sleep.at + asked - (asked >= 20ms ? early : 0ms);
                // Strictly earlier, so on a tie the event found first wins: an older sleep before
                // a newer one, and sleeps before quote answers.
                if (!sleep.reply->isSettled() && fires < next) {
                    next = fires;
                    // The closure holds its own copy of the reply, because it runs after this scan
                    // is over.
                    fire = [reply = sleep.reply] { reply->resume(); };
                }
            }
            for (qsizetype i = 0; i < quotes.calls.size(); ++i) {
                const SteadyTime answered = sent[i] + std::chrono::milliseconds(std::llround(took * 1000));
                if (!quotes.calls[i].reply->isSettled() && answered < next) {
                    next = answered;
                    fire = [reply = quotes.calls[i].reply, failure] { reply->fail(failure); };
                }
            }
            if (next > end)
                break;
            // An event that is already overdue fires at the current time; the maximum stops the
            // clock from running backwards.
            fakes.advance(std::chrono::duration<double>(std::max(next, fakes.steadyNow) - fakes.steadyNow).count());
            fire();
            FakeMarketServices::settle();
        }
        // No event is left before the end, so the rest of the time passes at once.
        fakes.advance(std::chrono::duration<double>(end - fakes.steadyNow).count());
    }

    // Lengths in the order the sleeps were requested, ended ones included, as text in
    // milliseconds.
    QStringList sleptMs() const
    {
        QStringList durations;
        for (const auto &sleep : fakes.sleeps)
            durations.append(sleep.detail);
        return durations;
    }
};

// Flat daily bars on consecutive days from 2024-04-01, enough for the store to have candles to
// show.
ContractHistoryData days(int count)
{
    ContractHistoryData data;
    QDate day(2024, 4, 1);
    for (int i = 0; i < count; ++i, day = day.addDays(1))
        data.current.append(bar(day.toString(Qt::ISODate), 10, 10, 10, 10, 1));
    return data;
}

QDateTime at(const QString &time)
{
    return QDateTime::fromString("2024-05-08T" + time + "Z", Qt::ISODateWithMs);
}

} // namespace

class TestMarketStorePolling : public QObject
{
    Q_OBJECT

private slots:
    // Lets the loads the store cancelled on its way out end.
    void cleanup() { FakeMarketServices::settle(); }

    void startingTwiceBeginsOneActivityAndThreeLoops()
    {
        PollingFixture p;
        p.store().startPolling();
        p.store().startPolling();
        QCOMPARE(p.fakes.activity.running(), QStringList{"持续更新正在查看的行情"});
        QCOMPARE(p.fakes.healthChecks, 1);
        QCOMPARE(p.quotes.calls.size(), 1);
        QCOMPARE(p.fakes.historyCalls.size(), 1);
        // This is the health loop's sleep. The other two loops are still waiting for their first
        // requests and have not slept yet.
        QCOMPARE(p.sleptMs(), QStringList{"1000"});
    }

    void destroyingTheStoreEndsTheLoopsAndTheActivity()
    {
        PollingFixture p;
        p.store().startPolling();
        // Destroys the store with one loop in a sleep and two in open requests.
        p.f.reset();
        FakeMarketServices::settle();
        QVERIFY(p.fakes.activity.running().isEmpty());
        // The test answered none of these, so being settled shows that destruction reached each
        // wait.
        QVERIFY(p.quotes.calls[0].reply->isSettled());
        QVERIFY(p.fakes.historyCalls[0].reply->isSettled());
        QVERIFY(p.fakes.sleeps[0].reply->isSettled());
        // Nothing asks again once the store is gone.
        QCOMPARE(p.fakes.sleeps.size(), 1);
        QCOMPARE(p.fakes.healthChecks, 1);
    }

    void theHealthLoopStepsTheMenuBarAndPublishesOnlyChanges()
    {
        PollingFixture p;
        p.f->watch({"sh600000", "sh600001"});
        p.store().setMenuBarVisible(true);
        p.store().startPolling();
        QCOMPARE(p.store().menuBarRotationSymbol(), QString("sh600000"));
        // Clears the signals recorded so far. With the arrow this is the fixture's own reset;
        // p.f.reset() would destroy the store.
        p.f->reset();
        p.fakes.health = {"网络异常 · 3 秒后重试", "x"};
        // Five seconds is the ticker's interval, so the same pass also steps the menu bar.
        p.fakes.advance(5);
        p.wakeAll();
        QCOMPARE(p.store().connectionHealth(), p.fakes.health);
        QCOMPARE(p.store().menuBarRotationSymbol(), QString("sh600001"));
        // A third check finds the health unchanged, which must not raise a second signal.
        p.fakes.advance(1);
        p.wakeAll();
        QCOMPARE(p.fakes.healthChecks, 3);
        QCOMPARE(p.f->signalCounts().value("connectionHealthChanged"), 1);
    }

    void theQuoteLoopCountsTheFetchIntoTheInterval_data()
    {
        QTest::addColumn<double>("took");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<int>("clockSetBy");
        QTest::addColumn<QString>("sleepMs");
        // The interval is one second from the start of the request: 1000 - 300 leaves 700 ms.
        QTest::newRow("quick") << 0.3 << false << 0 << "700";
        // The request outlasted the interval, so the shortest pause of 50 ms applies.
        QTest::newRow("slow") << 1.2 << false << 0 << "50";
        // A failure counts from its own moment: the full 2 s follow, without the 0.5 s the request
        // took.
        QTest::newRow("failed: the backoff from the failure") << 0.5 << true << 0 << "2000";
        QTest::newRow("the clock set back an hour during the fetch") << 0.3 << false << -3600 << "700";
        QTest::newRow("the clock set forward an hour during the fetch") << 0.3 << false << 3600 << "700";
    }

    void theQuoteLoopCountsTheFetchIntoTheInterval()
    {
        QFETCH(double, took);
        QFETCH(bool, fails);
        QFETCH(int, clockSetBy);
        QFETCH(QString, sleepMs);
        PollingFixture p;
        p.store().startPolling();
        p.fakes.advance(took);
        // Moves the wall clock alone. The elapsed time has to come from the steady clock for the
        // pause to stay at 700 ms.
        p.fakes.now = p.fakes.now.addSecs(clockSetBy);
        auto &reply = *p.quotes.calls[0].reply;
        if (fails)
            reply.fail(std::make_exception_ptr(MarketError("断开")));
        else
            reply.resume(p.quotes.answer(p.quotes.calls[0].symbols));
        FakeMarketServices::settle();
        QCOMPARE(p.sleptMs(), QStringList({"1000", sleepMs}));
    }

    void aPassBeforeTheRetryTimeFetchesNothing_data()
    {
        QTest::addColumn<int>("clockSetBy");
        QTest::newRow("steady time") << 0;
        QTest::newRow("the clock set back an hour during the backoff") << -3600;
        QTest::newRow("the clock set forward an hour during the backoff") << 3600;
    }

    void aPassBeforeTheRetryTimeFetchesNothing()
    {
        QFETCH(int, clockSetBy);
        PollingFixture p;
        // Requests now end at once, so the first failure has already happened when startPolling
        // returns.
        p.quotes.holding = false;
        p.quotes.failure = std::make_exception_ptr(MarketError("断开"));
        p.store().startPolling();
        QCOMPARE(p.quotes.calls.size(), 1);
        p.fakes.now = p.fakes.now.addSecs(clockSetBy);
        // The loop slept 2 s; a pass 1.9 s later is still before the retry time.
        p.fakes.advance(1.9);
        // Ends the loop's sleep ahead of time; the pass has to notice for itself that the retry
        // time is still 0.1 s away.
        p.wakeAll();
        QCOMPARE(p.quotes.calls.size(), 1);
        p.fakes.advance(0.1);
        p.wakeAll();
        QCOMPARE(p.quotes.calls.size(), 2);
    }

    // The loop wakes for the retry time the store announced, however long the failed request
    // took and whenever its timer fires: each wait is counted once, from the failure.
    void eachRetryGoesOutWhenItsWaitEnds_data()
    {
        QTest::addColumn<double>("serviceWait");
        QTest::addColumn<double>("took");
        QTest::addColumn<int>("earlyMs");
        QTest::addColumn<QList<double>>("waits");
        QTest::newRow("a service wait") << 20.0 << 0.3 << 0 << QList<double>{20, 20};
        QTest::newRow("a service wait, the timer early") << 20.0 << 0.0 << 5 << QList<double>{20, 20};
        // However long the service asks for, the wait is capped at 600 s.
        QTest::newRow("a service wait of years") << 1e11 << 0.3 << 0 << QList<double>{600};
        // The wait doubles from 2 s with each failure; after 32 it would be 64 and is held at 60.
        QTest::newRow("the backoff") << 0.0 << 0.3 << 0 << QList<double>{2, 4, 8, 16, 32, 60, 60};
        QTest::newRow("the backoff, the timer early") << 0.0 << 0.0 << 5 << QList<double>{2, 4, 8, 16, 32, 60, 60};
    }

    void eachRetryGoesOutWhenItsWaitEnds()
    {
        QFETCH(double, serviceWait);
        QFETCH(double, took);
        QFETCH(int, earlyMs);
        QFETCH(QList<double>, waits);
        PollingFixture p;
        // A service wait of 0 selects a plain error, which names no wait and leaves the store to
        // its own backoff.
        const auto failure =
            serviceWait > 0
                ? std::make_exception_ptr(OrvelRequestFailure("限流", serviceWait, OrvelConnectionIssue::limited))
                : std::make_exception_ptr(MarketError("断开"));
        p.store().startPolling();
        // Room for every wait and for one more request than there are waits. The extra half second
        // is shorter than any wait, so no further request slips in.
        const double total = std::accumulate(waits.cbegin(), waits.cend(), 0.0) + took * double(waits.size() + 1);
        p.run(total + 0.5, took, failure, earlyMs * 1ms);
        QStringList expected;
        for (const double wait : waits)
            expected.append(QString::number(wait));
        // From each failure to the next request.
        QStringList seen;
        // Two requests lie one fetch and one wait apart; subtracting `took` leaves the wait. A
        // retry sent 5 ms early would read 19.995 and fail, while rounding to six digits hides
        // floating-point noise.
        for (qsizetype i = 1; i < p.sent.size(); ++i)
            seen.append(QString::number(std::chrono::duration<double>(p.sent[i] - p.sent[i - 1]).count() - took));
        QCOMPARE(seen.join(", "), expected.join(", "));
    }

    void cadence_data()
    {
        QTest::addColumn<QDateTime>("started");
        QTest::addColumn<int>("elapsedMs");
        QTest::addColumn<double>("delay");
        // The pass ends at .600, which leaves 0.4 s to the next whole second.
        QTest::newRow("within the second") << at("12:00:00.300") << 300 << 0.4;
        // The pass ends exactly on the second it was aiming for. The wait is then the minimum of
        // 0.05 s, not another full second.
        QTest::newRow("on the next second") << at("12:00:00.300") << 700 << 0.05;
        // One millisecond is left, which is raised to the minimum.
        QTest::newRow("late in the second") << at("12:00:00.999") << 0 << 0.05;
        QTest::newRow("a whole second") << at("12:00:00.000") << 0 << 1.0;
        // The target is the second after the start, long gone after 3 s, so the minimum applies
        // again.
        QTest::newRow("a long pass") << at("12:00:00.000") << 3000 << 0.05;
    }

    void cadence()
    {
        QFETCH(QDateTime, started);
        QFETCH(int, elapsedMs);
        QFETCH(double, delay);
        // A relative comparison, which suits these values because none of them is zero.
        QVERIFY(qFuzzyCompare(LiveRefreshCadence::delay(started, std::chrono::milliseconds(elapsedMs)), delay));
    }

    void aClockSetBackDuringAChartLoadStretchesNoWait()
    {
        PollingFixture p;
        p.store().setPeriod(Period::day);
        p.store().startPolling();
        p.fakes.advance(0.25);
        p.fakes.now = p.fakes.now.addSecs(-3600);
        p.fakes.historyCalls[0].reply->resume(days(3));
        FakeMarketServices::settle();
        // The last sleep is the chart loop's, as the quote request is still open. It counts the
        // 250 ms that really passed, not the hour the wall clock lost.
        QCOMPARE(p.sleptMs().last(), QString("750"));
    }

    void theChartLoopLoadsFullyOnlyEveryThirtySecondsWhileCandlesShow()
    {
        PollingFixture p;
        p.store().setPeriod(Period::day);
        p.store().startPolling();
        QCOMPARE(p.fakes.historyCalls.size(), 1);
        p.fakes.advance(0.25);
        p.fakes.historyCalls[0].reply->resume(days(3));
        FakeMarketServices::settle();
        QVERIFY(!p.store().candles().isEmpty());
        // The pass began on a whole second: it waits for the next one.
        QCOMPARE(p.sleptMs().last(), QString("750"));
        // These passes end 28.25 s after the first load began, still inside the thirty seconds.
        for (int pass = 0; pass < 28; ++pass) {
            p.fakes.advance(1);
            p.wakeAll();
        }
        QCOMPARE(p.fakes.historyCalls.size(), 1);
        // Now 30.25 s have passed, so this pass loads the history again.
        p.fakes.advance(2);
        p.wakeAll();
        QCOMPARE(p.fakes.historyCalls.size(), 2);

        // In the intraday view every pass loads.
        p.store().setShowIntraday(true);
        // The loop is still waiting for the second history load; without this answer it would
        // never reach the sleep that wakeAll ends.
        p.fakes.historyCalls[1].reply->resume(days(3));
        FakeMarketServices::settle();
        for (int pass = 1; pass <= 3; ++pass) {
            p.fakes.advance(1);
            p.wakeAll();
            QCOMPARE(p.fakes.intradayCalls.size(), pass);
            // Each load is answered before the next round, since the loop goes back to sleep only
            // after its load has ended.
            p.fakes.intradayCalls.last().reply->resume(IntradaySeries());
            FakeMarketServices::settle();
        }
    }
};

QTEST_GUILESS_MAIN(TestMarketStorePolling)
#include "tst_marketstorepolling.moc"
