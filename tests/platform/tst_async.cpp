/*
 * Exercises cancellation, timed sleeps, groups of child tasks and HTTP requests on the Qt event
 * loop. A test starts a coroutine, and awaited waits for its end and returns an outcome that tells
 * a value, a cancellation and an error apart. Timers set beforehand fire during that wait, which
 * is how a test cancels work in progress. The HTTP tests talk to a fake server of their own, whose
 * routes are set before the request is sent.
 */
#include "Awaited.h"
#include "FakeQuoteService.h"
#include "platform/AsyncSleep.h"
#include "platform/Cancellation.h"
#include "platform/HttpSession.h"
#include "platform/TaskGroup.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

using namespace std::chrono_literals;

class TestAsync : public QObject
{
    Q_OBJECT

private slots:
    // The child is cancelled through its parent's token. A handler stays registered as long as the
    // object returned by onCancel lives: the one in the inner block is gone before the cancel, so
    // fired is 1, not 101.
    void cancellationReachesChildrenAndLateHandlers()
    {
        CancelSource parent;
        CancelSource child(parent.token());
        int fired = 0;
        auto kept = child.token().onCancel([&] { ++fired; });
        {
            auto dropped = child.token().onCancel([&] { fired += 100; });
        }
        parent.cancel();
        QVERIFY(child.isCancelled());
        QCOMPARE(fired, 1);
        // A handler added after the fact runs at once.
        auto late = child.token().onCancel([&] { ++fired; });
        QCOMPARE(fired, 2);
        QVERIFY_THROWS_EXCEPTION(Cancelled, child.token().throwIfCancelled());
    }

    // A token may outlive its source, and then reports cancelled, so work holding it does not wait
    // for a source that is gone. A token that never had a source is not cancelled.
    void destroyingSourceCancels()
    {
        CancelToken token;
        {
            CancelSource source;
            token = source.token();
        }
        QVERIFY(token.isCancelled());
        QVERIFY(!CancelToken().isCancelled());
    }

    void sleepEndsAtOnceWhenCancelled()
    {
        CancelSource source;
        QTimer::singleShot(20ms, [&] { source.cancel(); });
        QElapsedTimer clock;
        clock.start();
        const auto outcome = awaited(sleepFor(10s, source.token()));
        QVERIFY(outcome.cancelled());
        QVERIFY(clock.elapsed() < 5000);

        const auto finished = awaited(sleepFor(10ms, CancelToken()));
        QVERIFY(finished.value);
    }

    // next hands over one finished child at a time and an empty result when none is left, which
    // ends the loop. The delays 400, 10 and 200 finish as 10, 200, 400; the 200 one throws, so its
    // result has no value and is recorded as -1.
    void taskGroupHandsOverResultsInFinishingOrder()
    {
        auto run = []() -> QCoro::Task<QList<int>> {
            TaskGroup<int> group{CancelToken()};
            // Apart by far more than spawning takes on a loaded machine.
            for (int delay : {400, 10, 200})
                group.spawn([delay](CancelToken token) -> QCoro::Task<int> {
                    // delay is read again after the sleep, from the closure and not from the
                    // coroutine frame, so the callable must stay alive until the child ends.
                    co_await sleepFor(std::chrono::milliseconds(delay), token);
                    if (delay == 200)
                        throw std::runtime_error("failed child");
                    co_return delay;
                });
            QList<int> order;
            while (auto result = co_await group.next())
                order.append(result->value ? *result->value : -1);
            co_return order;
        };
        QCOMPARE(*awaited(run()).value, (QList<int>{10, -1, 400}));
    }

    // A cancelled child still counts as finished: each of the three wakes from its sleep with
    // Cancelled, and next still yields a result for it. The group therefore drains normally, and
    // run returns 3 instead of being cancelled itself.
    void taskGroupCancelsItsChildrenWithItsParent()
    {
        CancelSource parent;
        int cancelled = 0;
        auto run = [&]() -> QCoro::Task<int> {
            TaskGroup<int> group(parent.token());
            for (int i = 0; i < 3; ++i)
                group.spawn([&](CancelToken token) -> QCoro::Task<int> {
                    try {
                        co_await sleepFor(10s, token);
                    } catch (const Cancelled &) {
                        ++cancelled;
                        throw;
                    }
                    co_return 0;
                });
            int finished = 0;
            while (co_await group.next())
                ++finished;
            co_return finished;
        };
        QTimer::singleShot(20ms, [&] { parent.cancel(); });
        QCOMPARE(*awaited(run()).value, 3);
        QCOMPARE(cancelled, 3);
    }

    void getReturnsStatusBodyAndHeaders()
    {
        FakeQuoteService service;
        service.route("/busy", {429, "slow", {{"Retry-After", "7"}}, 0});
        HttpSession session;
        HttpRequest request{QUrl(service.baseUrl() + "/busy"), {{"User-Agent", "Mozilla/5.0"}, {"Referer", "https://x/"}}};
        const auto outcome = awaited(session.get(request, CancelToken()));
        QVERIFY(outcome.value);
        QCOMPARE(outcome.value->status, 429);
        QCOMPARE(outcome.value->body, QByteArray("slow"));
        // Sent as Retry-After and asked for in lower case, so the lookup must ignore case.
        QCOMPARE(outcome.value->header("retry-after"), std::optional<QByteArray>("7"));
        QCOMPARE(service.requests().size(), 1);
        QCOMPARE(service.requests()[0].header("User-Agent"), QByteArray("Mozilla/5.0"));
        QCOMPARE(service.requests()[0].header("Referer"), QByteArray("https://x/"));
    }

    void cookiesAreNeverSentBack()
    {
        FakeQuoteService service;
        // Path=/ covers this address, so an ordinary cookie jar would return id=42 with the second
        // request.
        service.route("/a", {200, "x", {{"Set-Cookie", "id=42; Path=/"}}, 0});
        HttpSession session;
        const QUrl url(service.baseUrl() + "/a");
        QVERIFY(awaited(session.get({url, {}}, CancelToken())).value);
        QVERIFY(awaited(session.get({url, {}}, CancelToken())).value);
        QCOMPARE(service.requests().size(), 2);
        QCOMPARE(service.requests()[1].header("Cookie"), QByteArray());
    }

    void errorStatusesAreAnswers_data()
    {
        QTest::addColumn<int>("status");
        for (int status : {400, 403, 404, 418, 429, 500, 503, 599})
            QTest::newRow(QByteArray::number(status).constData()) << status;
    }

    // An error status is returned as a value with its body, so the caller decides what 429 or 503
    // means; NetworkError is kept for exchanges that did not complete.
    void errorStatusesAreAnswers()
    {
        QFETCH(int, status);
        FakeQuoteService service;
        service.route("/a", {status, "why", {}, 0});
        HttpSession session;
        const auto outcome = awaited(session.get({QUrl(service.baseUrl() + "/a"), {}}, CancelToken()));
        QVERIFY(outcome.value);
        QCOMPARE(outcome.value->status, status);
        QCOMPARE(outcome.value->body, QByteArray("why"));
    }

    void aCutAnswerIsANetworkFailure_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("cutAfter");
        QTest::newRow("200, 10 of 100 bytes") << 200 << 10;
        QTest::newRow("200, no byte of the body") << 200 << 0;
        // The status line alone does not make an answer: a cut body fails with 500 just as with
        // 200.
        QTest::newRow("500, 10 of 100 bytes") << 500 << 10;
    }

    void aCutAnswerIsANetworkFailure()
    {
        QFETCH(int, status);
        QFETCH(int, cutAfter);
        FakeQuoteService service;
        FakeQuoteService::Response cut{status, QByteArray(100, 'x'), {}, 0};
        cut.cutAfter = cutAfter;
        service.route("/cut", cut);
        HttpSession session;
        const auto outcome = awaited(session.get({QUrl(service.baseUrl() + "/cut"), {}}, CancelToken()));
        QVERIFY(!outcome.value);
        const auto *error = outcome.errorAs<NetworkError>();
        QVERIFY(error);
        QVERIFY(!error->timedOut());
        QCOMPARE(error->message(), QString("网络连接中断"));
    }

    void answersPastALimitFailWithNothingOfTheirBody_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("bodyBytes");
        QTest::addColumn<bool>("lengthSent");
        QTest::addColumn<int>("trickleMs");
        QTest::addColumn<int>("transferLimitMs");
        QTest::addColumn<QString>("failure");
        // A cap of 1,000 bytes; 10 s of silence never pass. Each row can meet one limit only: the
        // cap long before a minute is over, however loaded the machine, and 300 ms pass long
        // before a trickle of 10 s ends.
        QTest::newRow("at the cap") << 200 << 1000 << true << 0 << 60'000 << "";
        // The cap is inclusive: 1000 bytes pass and 1001 fail.
        QTest::newRow("past the cap, announced") << 200 << 1001 << true << 0 << 60'000 << "too large";
        // With no length announced, the excess shows only as the bytes arrive and are counted.
        QTest::newRow("past the cap, streaming") << 200 << 1001 << false << 0 << 60'000 << "too large";
        QTest::newRow("an error status past the cap") << 500 << 5000 << false << 0 << 60'000 << "too large";
        // 100 bytes at 100 ms each take 10 s, and data keeps coming, so the limit of 300 ms on the
        // whole transfer is what ends it, not the limit on silence.
        QTest::newRow("trickling past the whole-transfer limit") << 200 << 100 << true << 100 << 300 << "timed out";
    }

    void answersPastALimitFailWithNothingOfTheirBody()
    {
        QFETCH(int, status);
        QFETCH(int, bodyBytes);
        QFETCH(bool, lengthSent);
        QFETCH(int, trickleMs);
        QFETCH(int, transferLimitMs);
        QFETCH(QString, failure);
        FakeQuoteService service;
        FakeQuoteService::Response answer{status, QByteArray(bodyBytes, 'x'), {}, 0};
        answer.trickleMs = trickleMs;
        service.route("/a", answer);
        service.setContentLengthSent(lengthSent);
        HttpSession session;
        HttpRequest request{QUrl(service.baseUrl() + "/a"), {}};
        request.maxBodyBytes = 1000;
        request.transferLimit = std::chrono::milliseconds(transferLimitMs);
        QElapsedTimer clock;
        clock.start();
        const auto outcome = awaited(session.get(request, CancelToken()));
        if (failure.isEmpty()) {
            QCOMPARE(outcome.value->body.size(), bodyBytes);
            return;
        }
        QVERIFY(!outcome.value);
        const auto *error = outcome.errorAs<NetworkError>();
        QVERIFY(error);
        // Both flags are compared on each failing row, so an error of the wrong kind, or of both
        // kinds, is caught.
        QCOMPARE(error->tooLarge(), failure == "too large");
        QCOMPARE(error->timedOut(), failure == "timed out");
        QCOMPARE(error->message(), error->tooLarge() ? QString("应答数据过大") : QString("请求超时。"));
        // The trickle would take 10 s.
        QVERIFY(clock.elapsed() < 5000);
    }

    void theTimeOutLimitsSilenceNotTheWholeAnswer_data()
    {
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<int>("trickleMs");
        QTest::addColumn<bool>("succeeds");
        // 12 bytes, one every 100 ms: 1.2 s in all against a limit of 1 s, which no gap of a
        // loaded machine comes near.
        QTest::newRow("trickling past the limit") << 0 << 100 << true;
        QTest::newRow("silent") << FakeQuoteService::neverMs << 0 << false;
        // The head arrives at once and the body never does, so the limit has to stay in force
        // after the first bytes.
        QTest::newRow("silent after the head") << 0 << FakeQuoteService::neverMs << false;
    }

    void theTimeOutLimitsSilenceNotTheWholeAnswer()
    {
        QFETCH(int, delayMs);
        QFETCH(int, trickleMs);
        QFETCH(bool, succeeds);
        FakeQuoteService service;
        FakeQuoteService::Response answer{200, "twelve bytes", {}, delayMs};
        answer.trickleMs = trickleMs;
        service.route("/slow", answer);
        HttpSession session;
        QElapsedTimer clock;
        clock.start();
        // The third member, 1 s, limits the silence between bytes; it starts again whenever data
        // arrives.
        const auto outcome = awaited(session.get({QUrl(service.baseUrl() + "/slow"), {}, 1s}, CancelToken()));
        if (succeeds) {
            QVERIFY(outcome.value);
            QCOMPARE(outcome.value->body, QByteArray("twelve bytes"));
            // Shows that the answer really took longer than the limit; otherwise the row would
            // prove nothing.
            QVERIFY(clock.elapsed() > 1000);
        } else {
            QVERIFY(!outcome.cancelled());
            const auto *error = outcome.errorAs<NetworkError>();
            QVERIFY(error);
            QVERIFY(error->timedOut());
            QCOMPARE(error->message(), QString("请求超时。"));
            QVERIFY(clock.elapsed() < 10'000);
        }
    }

    // The server never answers, so the cancel after 30 ms is what ends the wait, and the outcome
    // is a cancellation and not a NetworkError.
    void cancellationAbortsTheRequest()
    {
        FakeQuoteService service;
        service.route("/slow", {200, "late", {}, FakeQuoteService::neverMs});
        HttpSession session;
        CancelSource source;
        QTimer::singleShot(30ms, [&] { source.cancel(); });
        QElapsedTimer clock;
        clock.start();
        const auto outcome = awaited(session.get({QUrl(service.baseUrl() + "/slow"), {}}, source.token()));
        QVERIFY(outcome.cancelled());
        QVERIFY(clock.elapsed() < 10'000);
    }

    void refusedConnectionIsANetworkFailure()
    {
        quint16 port = 0;
        {
            FakeQuoteService closed;
            // The service is destroyed at the end of this block, which frees its port; connecting
            // there is then refused. A fixed number could belong to a running program.
            port = QUrl(closed.baseUrl()).port();
        }
        HttpSession session;
        const auto outcome = awaited(session.get({QUrl(QStringLiteral("http://127.0.0.1:%1/x").arg(port)), {}}, CancelToken()));
        const auto *error = outcome.errorAs<NetworkError>();
        QVERIFY(error);
        QVERIFY(!error->timedOut());
        QCOMPARE(error->message(), QString("无法连接服务器"));
    }

    void destroyingTheSessionCancelsItsRequests()
    {
        FakeQuoteService service;
        service.route("/slow", {200, "late", {}, FakeQuoteService::neverMs});
        // On the heap, so that the timer can delete it while its request is still open. The
        // pending outcome must then arrive as cancelled instead of waiting on a session that is
        // gone.
        auto *session = new HttpSession;
        auto pending = capture(session->get({QUrl(service.baseUrl() + "/slow"), {}}, CancelToken()));
        QTimer::singleShot(30ms, [&] { delete session; });
        const auto outcome = awaited<HttpResponse>(pending);
        QVERIFY(outcome.cancelled());
    }
};

// Runs the tests under a QCoreApplication, whose event loop the timers and sockets need. The moc
// include has to follow, because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestAsync)
#include "tst_async.moc"
