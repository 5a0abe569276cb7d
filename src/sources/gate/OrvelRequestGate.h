#pragma once

#include "platform/Cancellation.h"
#include "platform/Clock.h"
#include "platform/InFlightRequests.h"
#include "sources/gate/OrvelConnectionHealth.h"
#include "sources/gate/OrvelConnectionIssue.h"
#include "sources/gate/RefreshBackoff.h"

#include <QByteArray>
#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>
#include <chrono>
#include <map>
#include <memory>
#include <optional>

class HttpSession;

// Every GET to a quote service passes here: identical addresses in flight share one
// request, a failing address backs off (2, 4 … 60 s or what the service asks, up to ten
// minutes), a long refusal pauses the whole host, and every failure is kept per host and
// path for the connection-health line until the same host and path succeeds again or, not
// asked again, 300 s after its retry time. Quote lists count as one path per host: the
// watched symbols change the list's address, and only the newest list asked is retried.
// Every wait runs on the steady clock, so setting the wall clock moves none of them.
class OrvelRequestGate : public QObject
{
    Q_OBJECT

public:
    // `timeout` is the longest silence a request may meet before it fails, `transferLimit` the
    // longest whole transfer; a body is capped at HttpRequest's default. Past any of them the
    // request fails as a network failure. `clock` only reads an HTTP-date "Retry-After".
    explicit OrvelRequestGate(QString sourceName = QStringLiteral("Orvel"), Clock clock = systemClock(),
                              SteadyClock steadyClock = systemSteadyClock(),
                              std::chrono::milliseconds timeout = std::chrono::seconds(10),
                              std::chrono::milliseconds transferLimit = std::chrono::seconds(60),
                              QObject *parent = nullptr);
    ~OrvelRequestGate() override;

    // The gate of the primary quote service; tests may put another in its place.
    static OrvelRequestGate &shared();
    static void setShared(std::unique_ptr<OrvelRequestGate> gate);

    // The body of a 200 answer, or OrvelRequestFailure; MarketError "无效行情地址" for
    // an address that is no http(s) URL with a host; `Cancelled` when the token fires.
    QCoro::Task<QByteArray> data(QString address, CancelToken token);

    OrvelConnectionHealth health(SteadyTime now) const;
    OrvelConnectionHealth health() const { return health(m_steadyClock()); }

    // Cancels the requests in flight; backoffs, pauses and problems stay.
    void invalidate() { m_requests.invalidate(); }

    // The "Retry-After" header as seconds (a number, or an HTTP date), at least 1.
    static std::optional<double> retryAfter(const std::optional<QByteArray> &value, const QDateTime &now);

private:
    struct Problem
    {
        OrvelConnectionIssue issue;
        SteadyTime retry;
        QString message;
    };

    QCoro::Task<QByteArray> perform(QString address, CancelToken token);
    [[noreturn]] void recordFailure(const QString &address, const QString &host, const QString &endpoint,
                                    std::exception_ptr error);
    // A quote list was asked: the lists asked before it are no longer retried, so their problems
    // must neither warn nor tell when the next try goes out.
    void forgetEarlierLists(const QString &host, const QString &endpoint);

    HttpSession *m_session;
    QString m_sourceName;
    Clock m_clock;
    SteadyClock m_steadyClock;
    std::chrono::milliseconds m_timeout;
    std::chrono::milliseconds m_transferLimit;
    InFlightRequests<QByteArray> m_requests;
    QHash<QString, RefreshBackoff> m_backoffs;
    QHash<QString, SteadyTime> m_retryTimes;
    QHash<QString, SteadyTime> m_hostRetryTimes;
    std::map<QString, Problem> m_problems; // ordered: the details list them by key
};
