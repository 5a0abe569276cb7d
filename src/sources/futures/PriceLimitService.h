#pragma once

#include "market/quotes/Quote.h"
#include "platform/Cancellation.h"
#include "platform/Clock.h"
#include "sources/futures/LimitSnapshot.h"

#include <QByteArray>
#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <memory>
#include <optional>

class HttpSession;

// Daily limit prices of domestic futures from the limit-snapshot service, over a
// session of its own (no gate). A non-200 answer pauses every request of the
// instance for 30 s; nothing is retried here, callers decide when to ask again.
class PriceLimitService : public QObject
{
    Q_OBJECT

public:
    explicit PriceLimitService(Clock clock = systemClock(), QObject *parent = nullptr);
    ~PriceLimitService() override;

    // The process-wide instance, created on first use; tests may put another in its place.
    static PriceLimitService &shared();
    static void setShared(std::unique_ptr<PriceLimitService> service);

    // The checked snapshot for the quote; none without `limitQuoteID`, while paused,
    // after a non-200 answer, or when the answer fails a check. Throws NetworkError,
    // JsonDecodeError for a body that is no JSON, MarketError "无效行情地址" when the
    // host setting or the identifier cannot make an address, and `Cancelled`.
    QCoro::Task<std::optional<LimitSnapshot>> fetch(Quote quote, CancelToken token);

    // The answer checked against the quote it was fetched for; none when any check
    // fails. JsonDecodeError when the body is no JSON.
    static std::optional<LimitSnapshot> parse(const QByteArray &body, const Quote &quote);

    // "/api/qt/stock/get" on the "limitSnapshotHost" setting, asking for the contract's
    // limit fields; MarketError "无效行情地址" for an unusable host or identifier.
    static QUrl address(const QString &quoteID);

private:
    HttpSession *m_session;
    Clock m_clock;
    // No request is sent before this instant; invalid until the first non-200 answer.
    QDateTime m_retryAt;
};
