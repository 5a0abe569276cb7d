/*
 * Tests that calls for the same key share one running load, and that the load is cancelled once
 * nobody waits for it. Most tests start calls through capture, finish or fail the load by hand
 * through ManualLoad, and read each result with awaited. activeCount shows between these steps
 * whether the table still holds the flight. The last test replaces the hand-driven loads with
 * short sleeps and mixes calls, cancellations and invalidations.
 */
#include "Awaited.h"
#include "platform/AsyncSleep.h"
#include "platform/Continuation.h"
#include "platform/InFlightRequests.h"

#include <QTest>
#include <QTimer>
#include <random>
#include <stdexcept>

using namespace std::chrono_literals;
using Table = InFlightRequests<int>;

namespace {

// An operation the test finishes by hand; it ignores cancellation, like a load that
// cannot be stopped, and counts how often it ran and how often its token fired.
struct ManualLoad
{
    int runs = 0;
    int cancelledTokens = 0;
    // One entry for each run, in the order the runs began, so pending[1] belongs to the second
    // load started.
    std::vector<std::shared_ptr<Continuation<int>>> pending;
    // Kept with the load rather than in the coroutine, so the registrations outlast the call that
    // made them.
    std::vector<CancelRegistration> registrations;

    Table::Operation operation()
    {
        // The closure holds a plain pointer to the ManualLoad, which must outlive its loads. After
        // the wait the coroutine uses only slot, which lives in its own frame.
        return [this](CancelToken token) -> QCoro::Task<int> {
            ++runs;
            auto slot = Continuation<int>::make();
            pending.push_back(slot);
            registrations.push_back(token.onCancel([this] { ++cancelledTokens; }));
            co_return co_await *slot;
        };
    }
};

// Runs the event loop for a moment, so that work queued by a resumed load can finish before the
// next check.
void spin()
{
    QTest::qWait(5);
}

} // namespace

class TestInFlightRequests : public QObject
{
    Q_OBJECT

private slots:
    void sameKeySharesOneLoad()
    {
        Table table;
        ManualLoad load;
        int secondRuns = 0;
        auto first = capture(table.value("k", load.operation(), {}));
        // This operation would give 0 if it ran; the call must join the first load and get 42
        // instead.
        auto second = capture(table.value("k", [&](CancelToken) -> QCoro::Task<int> { ++secondRuns; co_return 0; }, {}));
        QCOMPARE(table.activeCount(), 1);
        load.pending[0]->resume(42);
        QCOMPARE(*awaited<int>(first).value, 42);
        QCOMPARE(*awaited<int>(second).value, 42);
        QCOMPARE(load.runs, 1);
        QCOMPARE(secondRuns, 0);
        QCOMPARE(table.activeCount(), 0);

        // Nothing is cached: the next call loads again.
        auto third = capture(table.value("k", load.operation(), {}));
        QCOMPARE(load.runs, 2);
        load.pending[1]->resume(7);
        QCOMPARE(*awaited<int>(third).value, 7);
    }

    void differentKeysLoadInParallel()
    {
        Table table;
        ManualLoad load;
        auto a = capture(table.value("a", load.operation(), {}));
        auto b = capture(table.value("b", load.operation(), {}));
        QCOMPARE(load.runs, 2);
        QCOMPARE(table.activeCount(), 2);
        // Finished in the opposite order to the start, so a result handed out by order instead of
        // by key would show.
        load.pending[1]->resume(2);
        load.pending[0]->resume(1);
        QCOMPARE(*awaited<int>(a).value, 1);
        QCOMPARE(*awaited<int>(b).value, 2);
    }

    void aWaiterThatLeavesLeavesAlone()
    {
        Table table;
        ManualLoad load;
        CancelSource leaving;
        // The caller that leaves is the one whose call started the load, so the load must not
        // depend on its starter staying.
        auto first = capture(table.value("k", load.operation(), leaving.token()));
        auto second = capture(table.value("k", load.operation(), {}));
        leaving.cancel();
        QVERIFY(awaited<int>(first).cancelled());
        // The load's own token stays quiet because the second caller is still waiting.
        QCOMPARE(load.cancelledTokens, 0);
        QCOMPARE(table.activeCount(), 1);
        load.pending[0]->resume(5);
        QCOMPARE(*awaited<int>(second).value, 5);
    }

    void theLastWaiterLeavingCancelsTheLoadAndALateResultIsDropped()
    {
        Table table;
        ManualLoad load;
        CancelSource leaving;
        auto old = capture(table.value("k", load.operation(), leaving.token()));
        leaving.cancel();
        QVERIFY(awaited<int>(old).cancelled());
        QCOMPARE(load.cancelledTokens, 1);
        // The flight leaves the table at once, although ManualLoad ignores the cancellation and
        // its coroutine is still suspended.
        QCOMPARE(table.activeCount(), 0);

        auto fresh = capture(table.value("k", load.operation(), {}));
        QCOMPARE(load.runs, 2);
        load.pending[0]->resume(1); // the old flight ends late
        spin();
        // The old load ends under the same key as the new one; its end must not remove the new
        // flight.
        QCOMPARE(table.activeCount(), 1);
        load.pending[1]->resume(2);
        QCOMPARE(*awaited<int>(fresh).value, 2);
    }

    void anErrorReachesEveryWaiter()
    {
        Table table;
        ManualLoad load;
        auto a = capture(table.value("k", load.operation(), {}));
        auto b = capture(table.value("k", load.operation(), {}));
        load.pending[0]->fail(std::make_exception_ptr(std::runtime_error("boom")));
        const auto outA = awaited<int>(a);
        const auto outB = awaited<int>(b);
        QCOMPARE(QByteArray(outA.errorAs<std::runtime_error>()->what()), QByteArray("boom"));
        QCOMPARE(QByteArray(outB.errorAs<std::runtime_error>()->what()), QByteArray("boom"));
        QCOMPARE(table.activeCount(), 0);
    }

    void invalidateCancelsEveryWaiter()
    {
        Table table;
        ManualLoad load;
        std::vector<QCoro::Task<Outcome<int>>> waiting;
        // Four callers but three loads, since both calls for "c" share one. That is why three
        // tokens fire below while four tasks end cancelled.
        for (const char *key : {"a", "b", "c", "c"})
            waiting.push_back(capture(table.value(key, load.operation(), {})));
        QCOMPARE(table.activeCount(), 3);
        table.invalidate();
        QCOMPARE(table.activeCount(), 0);
        QCOMPARE(load.cancelledTokens, 3);
        for (auto &task : waiting)
            QVERIFY(awaited<int>(task).cancelled());
        for (auto &slot : load.pending)
            slot->resume(9); // late results go nowhere
        auto fresh = capture(table.value("a", load.operation(), {}));
        // Three loads before invalidate and one after it: the new call for "a" must not join the
        // old flight.
        QCOMPARE(load.runs, 4);
        load.pending.back()->resume(3);
        QCOMPARE(*awaited<int>(fresh).value, 3);
    }

    void aCallerAlreadyCancelledStartsNothing()
    {
        Table table;
        ManualLoad load;
        CancelSource source;
        source.cancel();
        // The token is cancelled before the call, so the operation must not run even once.
        QVERIFY(awaited(table.value("k", load.operation(), source.token())).cancelled());
        QCOMPARE(load.runs, 0);
        QCOMPARE(table.activeCount(), 0);
    }

    void aTableThatDiesCancelsItsWaiters()
    {
        auto table = std::make_unique<Table>();
        auto waiting = capture(table->value("k", [](CancelToken token) -> QCoro::Task<int> {
            co_await sleepFor(10s, token);
            co_return 1;
        }, {}));
        // Destroys the table while its caller is suspended. The caller must be woken as cancelled
        // and not wait for the ten second sleep.
        table.reset();
        QVERIFY(awaited<int>(waiting).cancelled());
    }

    // Many overlapping loads and cancellations in a seeded random order end with no
    // flight left; the sanitizers catch anything touched after it is gone.
    void randomOverlapLeavesNothingBehind()
    {
        Table table;
        // A fixed seed gives the same sequence of draws on every run, so a failure can be
        // repeated.
        std::mt19937 random(20261216);
        std::vector<std::unique_ptr<CancelSource>> sources;
        std::vector<QCoro::Task<Outcome<int>>> waiting;
        for (int i = 0; i < 200; ++i) {
            // Only seven keys for 200 calls, so many calls meet a load already under way.
            const QString key = QString::number(random() % 7);
            const int delay = int(random() % 20);
            sources.push_back(std::make_unique<CancelSource>());
            waiting.push_back(capture(table.value(key, [delay](CancelToken token) -> QCoro::Task<int> {
                co_await sleepFor(std::chrono::milliseconds(delay), token);
                co_return delay;
            }, sources.back()->token())));
            // Picks among all sources so far, so it may hit the newest call, one already finished
            // or one cancelled before.
            if (random() % 3 == 0)
                sources[random() % sources.size()]->cancel();
            if (random() % 50 == 0)
                table.invalidate();
        }
        int values = 0, cancelled = 0;
        for (auto &task : waiting) {
            const auto outcome = awaited<int>(task);
            values += outcome.value.has_value();
            cancelled += outcome.cancelled();
        }
        // A call that ended with an error would count in neither sum and leave the total below
        // 200.
        QCOMPARE(values + cancelled, 200);
        QCOMPARE(table.activeCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestInFlightRequests)
#include "tst_inflightrequests.moc"
