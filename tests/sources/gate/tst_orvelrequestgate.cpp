/*
 * Drives an OrvelRequestGate over real local HTTP against a FakeQuoteService and checks its
 * answers, its waits after failures and its health line. Two clocks held as members, wall and
 * steady, are handed to the gate as callbacks, so a test passes minutes of backoff by moving them,
 * while time-outs, trickled bodies and cancellation run in real time. init builds a fresh service,
 * shared config, clocks and gate, in that order, and cleanup takes the gate down before the
 * service. Tests usually set a route, fetch a path, unwrap the failure and then compare its wait,
 * the health and the number of requests that reached the service. That count is what tells a
 * refusal made inside the gate from one the service sent.
 */
#include "Awaited.h"
#include "FakeQuoteService.h"
#include "market/quotes/MarketError.h"
#include "platform/DeploymentConfig.h"
#include "sources/gate/OrvelRequestFailure.h"
#include "sources/gate/OrvelRequestGate.h"

#include <QTest>
#include <QTimeZone>
#include <time.h>

namespace {

// The process's local time zone while it lives; the one before comes back after.
class LocalZone
{
public:
    // Both members are read before the body overwrites TZ. qgetenv gives an empty array for an
    // unset variable as well as for an empty one, so m_set keeps the two cases apart for the
    // destructor.
    explicit LocalZone(const QByteArray &zone) : m_set(qEnvironmentVariableIsSet("TZ")), m_before(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        // The C library keeps its zone data until tzset reads TZ again, so changing the variable
        // alone is not enough.
        tzset();
    }

    ~LocalZone()
    {
        // A variable that was unset is removed again instead of being set to empty, since an empty
        // TZ is a setting of its own.
        if (m_set)
            qputenv("TZ", m_before);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    bool m_set;
    QByteArray m_before;
};

} // namespace

// The gate on a clock the test moves, against the fake service.
class TestOrvelRequestGate : public QObject
{
    Q_OBJECT

    FakeQuoteService *service = nullptr;
    // Tests that need other limits assign a new gate here, which destroys the one from init along
    // with whatever it had recorded.
    std::unique_ptr<OrvelRequestGate> gate;
    // Wall clock, needed to turn a Retry-After date into seconds. Moving it without steadyNow
    // plays a user or NTP setting the clock.
    QDateTime now;
    // The clock on which waits, host pauses and the ageing of problems are expected to run.
    SteadyTime steadyNow;

    QString url(const QString &path) const { return service->baseUrl() + path; }

    // Blocks until the outcome is there. The path gets the service's base URL in front, so tests
    // of other addresses call gate->data themselves.
    Outcome<QByteArray> fetch(const QString &path, CancelToken token = {})
    {
        return awaited(gate->data(url(path), std::move(token)));
    }

    // The reference comes out of the outcome, so with a temporary, as in
    // failure(fetch("/a")).retryAfter, it is used within the same expression and not kept. A wrong
    // kind of outcome ends the whole test run through qFatal, because QVERIFY cannot return from a
    // function that has a result.
    const OrvelRequestFailure &failure(const Outcome<QByteArray> &outcome)
    {
        const auto *f = outcome.errorAs<OrvelRequestFailure>();
        if (!f)
            qFatal("expected a request failure");
        return *f;
    }

    // "/a" answers `status` (with "Retry-After" when given), "/b" of the same host answers.
    void refuseA(int status, const QByteArray &retryAfter)
    {
        FakeQuoteService::Response refusal{status, "no", {}, 0};
        if (!retryAfter.isEmpty())
            refusal.headers.append({"Retry-After", retryAfter});
        service->route("/a", refusal);
        service->route("/b", {200, "ok", {}, 0});
    }

    // Time passes: both clocks move.
    void advance(double seconds)
    {
        // The cast drops fractions of a millisecond, in the same way for both clocks, so they stay
        // in step.
        now = now.addMSecs(qint64(seconds * 1000));
        steadyNow += std::chrono::milliseconds(qint64(seconds * 1000));
    }

    // Both limits are measured in real time, not on the test's clocks: timeout bounds the silence
    // between pieces of an answer, transferLimit the whole transfer, however lively it is.
    std::unique_ptr<OrvelRequestGate> makeGate(std::chrono::milliseconds timeout = std::chrono::seconds(10),
                                               std::chrono::milliseconds transferLimit = std::chrono::seconds(60))
    {
        // The callbacks read the members at the moment of the call, so advance() takes effect on a
        // gate that already exists.
        return std::make_unique<OrvelRequestGate>(
            "Orvel", [this] { return now; }, [this] { return steadyNow; }, timeout, transferLimit);
    }

private slots:
    // Qt Test runs this before each test function and again before each data row, so no backoff or
    // pause leaks from one row to the next.
    void init()
    {
        service = new FakeQuoteService(this);
        DeploymentConfig config;
        // The value the first test expects back as the Referer header.
        config.set("financeHost", "https://finance.example/");
        DeploymentConfig::setShared(config);
        // The dates in the Retry-After rows are reckoned from this instant: 10:01:30 GMT is a wait
        // of 90 s.
        now = QDateTime(QDate(2026, 12, 16), QTime(10, 0), QTimeZone::utc());
        // An arbitrary start with no relation to the wall clock; just the differences count.
        steadyNow = SteadyTime(std::chrono::hours(1000));
        gate = makeGate();
    }

    void cleanup()
    {
        // The gate goes first, so that requests still pending are cancelled while the service
        // exists. After a test that has already reset it, this does nothing.
        gate.reset();
        delete service;
    }

    void identicalRequestsShareOneAnswerAndCarryTheGateHeaders()
    {
        service->route("/list=sh600519", {200, "body", {}, 50});
        // Both requests start before either is awaited. Awaiting the first one here would finish
        // it, and the second would have nothing left to share.
        auto a = capture(gate->data(url("/list=sh600519"), {}));
        auto b = capture(gate->data(url("/list=sh600519"), {}));
        QCOMPARE(*awaited<QByteArray>(a).value, QByteArray("body"));
        QCOMPARE(*awaited<QByteArray>(b).value, QByteArray("body"));
        QCOMPARE(service->requests().size(), 1);
        const auto &request = service->requests()[0];
        QCOMPARE(request.header("Referer"), QByteArray("https://finance.example/"));
        QCOMPARE(request.header("User-Agent"), QByteArray("Mozilla/5.0"));
        QCOMPARE(request.header("Cache-Control"), QByteArray("no-cache, no-store"));
        // A default-constructed health means there is nothing to report.
        QCOMPARE(gate->health(), OrvelConnectionHealth());
    }

    // Qt Test calls the function ending in _data first, then runs the test of the same name once
    // per row.
    void addressesThatAreNoWebAddressFailWithoutTraffic_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("no host setting") << "/list=sh600519";
        QTest::newRow("empty") << "";
        QTest::newRow("other scheme") << "ftp://127.0.0.1/list=x";
    }

    void addressesThatAreNoWebAddressFailWithoutTraffic()
    {
        QFETCH(QString, address);
        // Called directly, because fetch would put the service's address in front and make these
        // valid.
        const auto outcome = awaited(gate->data(address, {}));
        // The error is a MarketError and not an OrvelRequestFailure: a bad address has no wait and
        // leaves no trace in the health.
        QCOMPARE(outcome.errorAs<MarketError>()->message(), QString("无效行情地址"));
        QVERIFY(service->requests().isEmpty());
        QCOMPARE(gate->health(), OrvelConnectionHealth());
    }

    void anAddressThatKeepsFailingBacksOffUpToAMinute()
    {
        service->route("/a", {500, "x", {}, 0});
        // The wait doubles from 2 s, and the sixth would be 64 but is capped at 60, where the
        // seventh stays.
        const QList<double> waits{2, 4, 8, 16, 32, 60, 60};
        for (double wait : waits) {
            const auto outcome = fetch("/a");
            QCOMPARE(failure(outcome).retryAfter, wait);
            QCOMPARE(failure(outcome).issue, OrvelConnectionIssue::service);
            QCOMPARE(failure(outcome).message, QString("Orvel行情服务暂不可用（500），自动重试"));
            // Asked again too early: refused here, nothing sent.
            advance(wait - 0.5);
            const int sent = service->requests().size();
            const auto early = fetch("/a");
            QCOMPARE(failure(early).message, QString("行情连接恢复中，自动重试"));
            // An early refusal reports what is left of the wait, not a new one. It does not count
            // as a failure either, or the next round would skip a step of the backoff.
            QCOMPARE(failure(early).retryAfter, 0.5);
            QCOMPARE(service->requests().size(), sent);
            // Now exactly at the due time, which is enough for the next round's request to go out.
            advance(0.5);
        }
        QCOMPARE(service->requests().size(), waits.size());
    }

    void anEmptyAnswerIsAFailure()
    {
        service->route("/a", {200, "", {}, 0});
        QCOMPARE(failure(fetch("/a")).message, QString("Orvel返回空行情，自动重试"));
        // An empty body with status 200 starts the same 2 s backoff as an error status, so 0.1 s
        // is still left here.
        advance(1.9);
        QCOMPARE(failure(fetch("/a")).message, QString("行情连接恢复中，自动重试"));
        QCOMPARE(service->requests().size(), 1);
    }

    void refusalsPauseTheHost_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("retryAfter");
        QTest::addColumn<double>("wait");
        QTest::addColumn<int>("issue");
        // True where the refusal also stops other paths of the host. That happens for 429 and 403
        // even without a header, with 30 s as the default, and for other statuses when a
        // Retry-After asks for a longer wait than the address's own backoff.
        QTest::addColumn<bool>("hostPaused");
        QTest::newRow("429 without header") << 429 << QByteArray() << 30.0 << int(OrvelConnectionIssue::limited) << true;
        QTest::newRow("403 without header") << 403 << QByteArray() << 30.0 << int(OrvelConnectionIssue::denied) << true;
        QTest::newRow("503 with 120") << 503 << QByteArray("120") << 120.0 << int(OrvelConnectionIssue::service) << true;
        QTest::newRow("404 with 45") << 404 << QByteArray("45") << 45.0 << int(OrvelConnectionIssue::service) << true;
        QTest::newRow("500 plain") << 500 << QByteArray() << 2.0 << int(OrvelConnectionIssue::service) << false;
        // A header of 0 is read as 1 s, yet the address still waits its own 2 s backoff and the
        // host is not paused.
        QTest::newRow("500 with 0") << 500 << QByteArray("0") << 2.0 << int(OrvelConnectionIssue::service) << false;
        QTest::newRow("429 with date") << 429 << QByteArray("Wed, 16 Dec 2026 10:01:30 GMT") << 90.0
                                       << int(OrvelConnectionIssue::limited) << true;
    }

    void refusalsPauseTheHost()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, retryAfter);
        QFETCH(double, wait);
        QFETCH(int, issue);
        QFETCH(bool, hostPaused);
        refuseA(status, retryAfter);

        const auto outcome = fetch("/a");
        QCOMPARE(failure(outcome).retryAfter, wait);
        QCOMPARE(int(failure(outcome).issue), issue);

        // No time has passed since the refusal, so whether "/b" gets through depends on the host
        // pause alone.
        const auto other = fetch("/b");
        if (hostPaused) {
            QCOMPARE(failure(other).message, QString("行情连接恢复中，自动重试"));
            QCOMPARE(failure(other).issue, OrvelConnectionIssue::service); // its own problem: none yet
            QCOMPARE(service->requests().size(), 1);
        } else {
            QCOMPARE(*other.value, QByteArray("ok"));
        }

        // The refused address itself keeps the class of the failure it recorded.
        advance(1);
        // One second is less than the shortest wait in the table, so "/a" is refused without being
        // sent, and the count below grows by "/b" at most.
        const auto again = fetch("/a");
        QCOMPARE(failure(again).message, QString("行情连接恢复中，自动重试"));
        QCOMPARE(int(failure(again).issue), issue);
        QCOMPARE(service->requests().size(), hostPaused ? 1 : 2);
    }

    void aSuccessClearsTheProblem()
    {
        service->route("/a", {500, "x", {}, 0});
        fetch("/a?x=1");
        // Checked before the success, so that the empty health at the end shows a problem cleared
        // and not one that was never recorded.
        QVERIFY(!gate->health().summary.isEmpty());
        advance(2);
        service->route("/a", {200, "ok", {}, 0});
        // Another query of the same host and path clears the problem too.
        QCOMPARE(*fetch("/a?x=2").value, QByteArray("ok"));
        QCOMPARE(gate->health(), OrvelConnectionHealth());
    }

    void aQuoteListSuccessClearsTheProblemsOfOtherListsOfItsHost()
    {
        // The symbols are part of the path, not of a query, so "/list=a,b" and "/list=a" are
        // different paths and matching host and path would not connect them. A plain 500 does not
        // pause the host, which lets the later requests go out at once.
        service->route("/list=a,b", {500, "x", {}, 0});
        service->route("/other", {500, "x", {}, 0});
        fetch("/list=a,b");
        fetch("/other");
        service->route("/list=a", {200, "ok", {}, 0});
        QCOMPARE(*fetch("/list=a").value, QByteArray("ok"));
        // The old list is no longer asked for; only the unrelated path still warns.
        QCOMPARE(gate->health().details, QString("127.0.0.1/other：Orvel行情服务暂不可用（500），自动重试"));
    }

    // The watched symbols change during an outage: the list asked before is never retried, and
    // the health line counts down to the next try of the list asked now, not "正在重试" for it.
    void aQuoteListFailureReplacesTheProblemsOfOtherListsOfItsHost()
    {
        const FakeQuoteService::Response refusal{503, "x", {{"Retry-After", "20"}}, 0};
        service->route("/list=a,b", refusal);
        service->route("/list=a", refusal);
        fetch("/list=a,b");
        advance(10);
        QCOMPARE(gate->health().summary, QString("行情服务异常 · 10 秒后重试"));
        // The 20 s pause covers the host, so it has to run out before "/list=a" can be sent. That
        // request fails at 20 s and is due at 40 s, which leaves 15 s at the 25 s mark.
        advance(10);
        fetch("/list=a");
        advance(5);
        QCOMPARE(gate->health().summary, QString("行情服务异常 · 15 秒后重试"));
        QCOMPARE(gate->health().details, QString("127.0.0.1/list=a：Orvel行情服务暂不可用（503），自动重试"));
    }

    // One stock's previous days failed once and are never asked again, while quote lists and
    // candles flow: the warning ages out. A path still asked and failing keeps warning.
    void aProblemNotAskedAgainAgesOut_data()
    {
        QTest::addColumn<bool>("anotherStillFails");
        QTest::newRow("alone") << false;
        QTest::newRow("beside a path still failing") << true;
    }

    void aProblemNotAskedAgainAgesOut()
    {
        QFETCH(bool, anotherStillFails);
        const QString days = "/realstock/company/sh600519/hisdata/klc_cm.js";
        // A 404 without Retry-After holds back this path but not the host, so the lists and
        // candles below keep flowing.
        service->route(days, {404, "x", {}, 0});
        service->route("/list=sh600519", {200, "ok", {}, 0});
        service->route("/kline", {200, "ok", {}, 0});
        service->route("/failing", {500, "x", {}, 0});
        QCOMPARE(failure(fetch(days)).issue, OrvelConnectionIssue::service);
        QVERIFY(gate->health().details.contains(days));
        // Ten minutes, every 5 s.
        for (int tick = 0; tick < 120; ++tick) {
            advance(5);
            QVERIFY(fetch("/list=sh600519").value);
            QVERIFY(fetch("/kline?symbol=sh600519").value);
            // Asking goes on while the backoff refuses. As the wait tops out at 60 s, a real try
            // falls due long before this problem could age out.
            if (anotherStillFails)
                fetch("/failing");
        }
        if (anotherStillFails)
            QCOMPARE(gate->health().details, QString("127.0.0.1/failing：Orvel行情服务暂不可用（500），自动重试"));
        else
            QCOMPARE(gate->health(), OrvelConnectionHealth());
    }

    void aLongSilenceStartsTheBackoffOver()
    {
        service->route("/a", {500, "x", {}, 0});
        QCOMPARE(failure(fetch("/a")).retryAfter, 2.0);
        advance(2);
        QCOMPARE(failure(fetch("/a")).retryAfter, 4.0);
        // The 4 s wait runs out first and the silence is counted from there: 300.5 s later the
        // failure is forgotten, so the next one waits 2 s again instead of 8 s.
        advance(4 + 300.5);
        QCOMPARE(failure(fetch("/a")).retryAfter, 2.0);
    }

    // The user or NTP sets the wall clock an hour back or forward in the middle of a wait: the
    // wait, the host pause, the backoff and the health line go on as if nothing had happened.
    void settingTheWallClockMovesNoWait_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("retryAfter");
        QTest::addColumn<double>("wait");
        // "/a" rows test the wait of the address itself, "/b" rows the pause of the whole host.
        QTest::addColumn<QString>("probe"); // the path asked during the wait
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("shift");
        for (int shift : {-3600, 3600}) {
            const QByteArray set = shift < 0 ? ", clock set back" : ", clock set forward";
            QTest::newRow("500" + set) << 500 << QByteArray() << 2.0 << "/a" << "行情服务异常" << shift;
            QTest::newRow("429 pauses the host" + set) << 429 << QByteArray() << 30.0 << "/b" << "接口限流" << shift;
            QTest::newRow("Retry-After 120" + set) << 503 << QByteArray("120") << 120.0 << "/a" << "行情服务异常" << shift;
            QTest::newRow("Retry-After date" + set) << 429 << QByteArray("Wed, 16 Dec 2026 10:01:30 GMT") << 90.0
                                                    << "/b" << "接口限流" << shift;
        }
    }

    void settingTheWallClockMovesNoWait()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, retryAfter);
        QFETCH(double, wait);
        QFETCH(QString, probe);
        QFETCH(QString, label);
        QFETCH(int, shift);
        refuseA(status, retryAfter);
        QCOMPARE(failure(fetch("/a")).retryAfter, wait);

        advance(1);
        // Taken before the clock is set and compared again afterwards, so the countdown must not
        // differ by even a second.
        const OrvelConnectionHealth health = gate->health();
        QCOMPARE(health.summary, label + " · " + QString::number(wait - 1) + " 秒后重试");
        // Only the wall clock jumps. A wait kept as a wall-clock time would grow by an hour or be
        // over at once.
        now = now.addSecs(shift);
        const auto early = fetch(probe);
        QCOMPARE(failure(early).message, QString("行情连接恢复中，自动重试"));
        QCOMPARE(failure(early).retryAfter, wait - 1);
        QCOMPARE(service->requests().size(), 1);
        QCOMPARE(gate->health(), health);

        // Due when it was due: the probe goes out, and the address's backoff has not started over.
        advance(wait - 1);
        // "/b" has no failure of its own, so its answer shows that the host pause ended on time.
        if (probe != "/a")
            QCOMPARE(*fetch(probe).value, QByteArray("ok"));
        // A plain 500 replaces the first refusal, whose header or 30 s default would hide the
        // backoff. The 4 s show that this counts as the second failure in a row, whatever wait the
        // first one had.
        service->route("/a", {500, "x", {}, 0});
        QCOMPARE(failure(fetch("/a")).retryAfter, 4.0);
    }

    void aProblemAgesOutOnTheSteadyClock_data()
    {
        QTest::addColumn<int>("shift");
        QTest::newRow("clock set back") << -3600;
        QTest::newRow("clock set forward") << 3600;
    }

    void aProblemAgesOutOnTheSteadyClock()
    {
        QFETCH(int, shift);
        service->route("/days", {404, "x", {}, 0});
        service->route("/list=a", {200, "ok", {}, 0});
        QCOMPARE(failure(fetch("/days")).retryAfter, 2.0);
        now = now.addSecs(shift);
        // The wait is over after 2 s, so this is 299 s past due and the problem must still show.
        // The 1.5 s added below make it 300.5 s, and it is gone. The hour's shift of the wall
        // clock counts for nothing.
        advance(2 + 299);
        QVERIFY(fetch("/list=a").value);
        QCOMPARE(gate->health().details, "127.0.0.1/days：Orvel行情服务暂不可用（404），自动重试");
        advance(1.5);
        QVERIFY(fetch("/list=a").value);
        QCOMPARE(gate->health(), OrvelConnectionHealth());
    }

    void healthListsIssuesInTheirOrderAndTheEarliestRetry()
    {
        service->route("/s", {500, "x", {}, 0});
        service->route("/l", {429, "x", {{"Retry-After", "5"}}, 0});
        // "/s" has to be asked first: the 429 from "/l" pauses the host, and "/s" would then be
        // refused without being sent.
        fetch("/s");
        fetch("/l");
        const QString host = "127.0.0.1";
        // health() can be asked for a given instant, so the clocks stay put. At 1.8 s the earlier
        // retry, "/s" at 2 s, is 0.2 s away and is rounded up to 1 s. "/l" is listed first
        // although it failed last.
        OrvelConnectionHealth health = gate->health(steadyNow + std::chrono::milliseconds(1800));
        QCOMPARE(health.summary, QString("接口限流 / 行情服务异常 · 1 秒后重试"));
        QCOMPARE(health.details, host + "/l：Orvel行情服务暂不可用（429），自动重试\n" + host
                                     + "/s：Orvel行情服务暂不可用（500），自动重试");
        QCOMPARE(gate->health(steadyNow + std::chrono::seconds(10)).summary, QString("接口限流 / 行情服务异常 · 正在重试"));
        QCOMPARE(gate->health(steadyNow).summary, QString("接口限流 / 行情服务异常 · 2 秒后重试"));
    }

    void aTransportFailureIsANetworkIssue()
    {
        quint16 port = 0;
        {
            // The service lives just long enough to be given a port. Once it is gone nothing
            // listens there, and the connection fails.
            FakeQuoteService closed;
            port = QUrl(closed.baseUrl()).port();
        }
        const auto outcome = awaited(gate->data(QStringLiteral("http://127.0.0.1:%1/x").arg(port), {}));
        QCOMPARE(failure(outcome).issue, OrvelConnectionIssue::network);
        QCOMPARE(failure(outcome).retryAfter, 2.0);
        QVERIFY(gate->health().summary.startsWith("网络异常"));
        // The user reads the class of the failure in Chinese, not Qt's English.
        QCOMPARE(gate->health().details, "127.0.0.1/x：无法连接服务器");
    }

    void aCutAnswerIsANetworkFailure()
    {
        service->route("/a", {500, "x", {}, 0});
        // This earlier failure gives the backoff something to grow from: a cut answer taken for a
        // success would not lead to the 4 s expected below.
        QCOMPARE(failure(fetch("/a")).retryAfter, 2.0);
        advance(2);
        // 10 of 100 announced bytes: no success, so the backoff grows and the problem stays.
        FakeQuoteService::Response cut{200, QByteArray(100, 'x'), {}, 0};
        cut.cutAfter = 10;
        service->route("/a", cut);
        const auto outcome = fetch("/a");
        QCOMPARE(failure(outcome).issue, OrvelConnectionIssue::network);
        QCOMPARE(failure(outcome).retryAfter, 4.0);
        QVERIFY(gate->health().summary.startsWith("网络异常 · "));
        QCOMPARE(service->requests().size(), 2);
    }

    void anAnswerPastALimitIsANetworkFailure_data()
    {
        QTest::addColumn<int>("bodyBytes");
        QTest::addColumn<int>("trickleMs");
        QTest::addColumn<int>("transferLimitMs");
        QTest::addColumn<QString>("message");
        // Each row can meet one limit only: 16 MB arrive long before a minute is over, however
        // loaded the machine, and 300 ms pass long before a trickle of 10 s ends.
        QTest::newRow("streaming past 16 MB") << 16'000'001 << 0 << 60'000 << "应答数据过大";
        QTest::newRow("trickling past the whole-transfer limit") << 100 << 100 << 300 << "请求超时。";
    }

    void anAnswerPastALimitIsANetworkFailure()
    {
        QFETCH(int, bodyBytes);
        QFETCH(int, trickleMs);
        QFETCH(int, transferLimitMs);
        QFETCH(QString, message);
        // With 60 s of silence allowed, the silence time-out cannot fire before the limit a row is
        // meant to meet.
        gate = makeGate(std::chrono::seconds(60), std::chrono::milliseconds(transferLimitMs));
        service->route("/a", {500, "x", {}, 0});
        QCOMPARE(failure(fetch("/a")).retryAfter, 2.0);
        advance(2);
        // No length announced: the body is only known too large while it arrives.
        FakeQuoteService::Response endless{200, QByteArray(bodyBytes, 'x'), {}, 0};
        endless.trickleMs = trickleMs;
        service->route("/a", endless);
        service->setContentLengthSent(false);
        const auto outcome = fetch("/a");
        QCOMPARE(failure(outcome).issue, OrvelConnectionIssue::network);
        QCOMPARE(failure(outcome).message, message);
        QCOMPARE(failure(outcome).retryAfter, 4.0);
        QCOMPARE(gate->health().details, "127.0.0.1/a：" + message);
    }

    void aSilentServiceTimesOutAsANetworkFailure()
    {
        // A second of silence: a gap of 100 ms stays far from it on a loaded machine.
        gate = makeGate(std::chrono::seconds(1));
        FakeQuoteService::Response slow{200, "0123456789abcde", {}, 0};
        // 15 bytes at 100 ms each take longer than the 1 s time-out, so the answer arrives only if
        // incoming data restarts the count.
        slow.trickleMs = 100; // keeps talking for 1.5 s: no time-out however long it takes
        service->route("/slow", slow);
        service->route("/silent", {200, "late", {}, FakeQuoteService::neverMs});
        QCOMPARE(*fetch("/slow").value, QByteArray("0123456789abcde"));
        const auto outcome = fetch("/silent");
        QCOMPARE(failure(outcome).message, QString("请求超时。"));
        QCOMPARE(failure(outcome).issue, OrvelConnectionIssue::network);
        QCOMPARE(failure(outcome).retryAfter, 2.0);
    }

    void aCancelledRequestIsNeverRecorded()
    {
        service->route("/slow", {500, "x", {}, FakeQuoteService::neverMs});
        CancelSource source;
        auto pending = capture(gate->data(url("/slow"), source.token()));
        // Lets the event loop run, so that the cancel meets a request already under way.
        QTest::qWait(30);
        source.cancel();
        QVERIFY(awaited<QByteArray>(pending).cancelled());
        QCOMPARE(gate->health(), OrvelConnectionHealth());
        service->route("/slow", {200, "ok", {}, 0});
        // No time has passed since the cancel: a recorded failure would have refused this request
        // for 2 s.
        QCOMPARE(*fetch("/slow").value, QByteArray("ok"));
    }

    void aGateThatDiesCancelsItsCallers()
    {
        service->route("/slow", {200, "ok", {}, FakeQuoteService::neverMs});
        auto pending = capture(gate->data(url("/slow"), {}));
        QTest::qWait(20);
        // The caller is still waiting here. It must be given a cancelled outcome, or the await
        // below would not see one.
        gate.reset();
        QVERIFY(awaited<QByteArray>(pending).cancelled());
    }

    void retryAfterReadsNumbersAndDates_data()
    {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<bool>("present");
        // Has no meaning in rows where present is false; the test does not compare it then.
        QTest::addColumn<double>("seconds");
        QTest::newRow("number") << QByteArray("5") << true << 5.0;
        // Zero, negative numbers and past dates are raised to 1 s, so a header that can be read
        // gives a wait of at least a second.
        QTest::newRow("zero") << QByteArray("0") << true << 1.0;
        QTest::newRow("negative") << QByteArray("-5") << true << 1.0;
        QTest::newRow("leading blank") << QByteArray(" 5") << false << 0.0;
        QTest::newRow("future date") << QByteArray("Wed, 16 Dec 2026 10:02:00 GMT") << true << 120.0;
        QTest::newRow("past date") << QByteArray("Wed, 16 Dec 2026 09:00:00 GMT") << true << 1.0;
        QTest::newRow("garbage") << QByteArray("soon") << false << 0.0;
        // Parsing hands the number on as it is; the ten-minute cap shows in the wait of the
        // failure, not here.
        QTest::newRow("huge") << QByteArray("1e300") << true << 1e300;
    }

    void retryAfterReadsNumbersAndDates()
    {
        QFETCH(QByteArray, header);
        QFETCH(bool, present);
        QFETCH(double, seconds);
        const auto value = OrvelRequestGate::retryAfter(header, now);
        QCOMPARE(value.has_value(), present);
        if (present)
            QCOMPARE(*value, seconds);
        QVERIFY(!OrvelRequestGate::retryAfter(std::nullopt, now));
    }

    // An HTTP date is GMT: the machine's zone, and the hour its clocks skip, play no part.
    void anHttpDateIsReadAsGmtInEveryLocalZone_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<QDateTime>("at");
        QTest::addColumn<double>("seconds");
        // Berlin's clocks go from 02:00 to 03:00 that night, so 02:30 does not exist as local time
        // there. Read as GMT, it is 120 s after 02:28.
        QTest::newRow("in the hour Berlin skips")
            << QByteArray("Europe/Berlin") << QByteArray("Sun, 29 Mar 2026 02:30:00 GMT")
            << QDateTime(QDate(2026, 3, 29), QTime(2, 28), QTimeZone::utc()) << 120.0;
        QTest::newRow("in the hour New York skips")
            << QByteArray("America/New_York") << QByteArray("Sun, 08 Mar 2026 02:30:00 GMT")
            << QDateTime(QDate(2026, 3, 8), QTime(2, 29), QTimeZone::utc()) << 60.0;
    }

    void anHttpDateIsReadAsGmtInEveryLocalZone()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QByteArray, header);
        QFETCH(QDateTime, at);
        QFETCH(double, seconds);
        // Has to be in place before the header is parsed. Its destructor restores the zone even
        // when a failed check returns early.
        const LocalZone local(zone);
        const auto value = OrvelRequestGate::retryAfter(header, at);
        QVERIFY2(value, "the date gave no wait");
        QCOMPARE(*value, seconds);
    }

    // A wait of years, or until a date decades ahead, is honoured for ten minutes: the
    // service answering again by then is asked again.
    void aHugeWaitIsHonouredForTenMinutesAtMost_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("retryAfter");
        QTest::addColumn<QString>("label");
        for (const int status : {429, 503}) {
            const QString label = status == 429 ? "接口限流" : "行情服务异常";
            const QByteArray name = QByteArray::number(status);
            QTest::newRow(name + " for 99999999999 s") << status << QByteArray("99999999999") << label;
            QTest::newRow(name + " for 1e300 s") << status << QByteArray("1e300") << label;
            QTest::newRow(name + " until 2100") << status << QByteArray("Fri, 31 Dec 2100 23:59:59 GMT") << label;
        }
    }

    void aHugeWaitIsHonouredForTenMinutesAtMost()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, retryAfter);
        QFETCH(QString, label);
        refuseA(status, retryAfter);
        QCOMPARE(failure(fetch("/a")).retryAfter, 600.0);
        QCOMPARE(gate->health().summary, label + " · 600 秒后重试");

        // 0.5 s before the cap runs out both the host pause and the address's wait still hold. The
        // record outlives 300 s because ageing starts at the due time, not at the failure.
        advance(599.5);
        QCOMPARE(failure(fetch("/b")).message, QString("行情连接恢复中，自动重试"));
        QCOMPARE(failure(fetch("/a")).retryAfter, 0.5);
        QCOMPARE(service->requests().size(), 1);

        advance(0.5);
        service->route("/a", {200, "ok", {}, 0});
        // Exactly 600 s after the refusal both paths go through, even where the header asked for
        // years.
        QCOMPARE(*fetch("/b").value, QByteArray("ok"));
        QCOMPARE(*fetch("/a").value, QByteArray("ok"));
        QCOMPARE(gate->health(), OrvelConnectionHealth());
    }
};

// The network code needs an event loop but no GUI, so this main creates a QCoreApplication. The
// moc file is included below because the Q_OBJECT class is defined in a source file and not in a
// header.
QTEST_GUILESS_MAIN(TestOrvelRequestGate)
#include "tst_orvelrequestgate.moc"
