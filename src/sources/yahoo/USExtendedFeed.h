#pragma once

#include "market/instruments/Instrument.h"
#include "market/quotes/USExtendedSession.h"
#include "platform/Cancellation.h"
#include "sources/yahoo/USExtendedSeries.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <optional>

class HttpSession;

// Pre- and post-market minutes of a US stock from the Yahoo Finance chart service.
// No gate, no backoff and no sharing: the caller decides when to ask again.
namespace USExtendedFeed {

// The feed's own ephemeral session, made on first use and owned by the application.
HttpSession &session();

// One day's series of the session: the given day, or the latest day with data.
// MarketError "不支持该美股代码" for an instrument that is no US stock; MarketError
// "无效行情地址" for a ticker that must not stand in an address or an address that does
// not form (an empty chart host); OrvelRequestFailure for an answer other than 200; transport errors and
// `Cancelled` unchanged; then the errors of `parse`.
QCoro::Task<USExtendedSeries> load(Instrument instrument, USExtendedSession extendedSession,
                                   std::optional<QString> day, CancelToken token);

// JsonDecodeError for a body that is no JSON; MarketError for a structure that does not
// describe `symbol`'s extended sessions or holds no data for the day asked.
USExtendedSeries parse(const QByteArray &body, const QString &symbol, USExtendedSession extendedSession,
                       const std::optional<QString> &day);

} // namespace USExtendedFeed
