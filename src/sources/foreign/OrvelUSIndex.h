#pragma once

#include "market/instruments/Instrument.h"
#include "market/series/IntradaySeries.h"
#include "platform/Cancellation.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <optional>

// The US-market service of the primary quote service: K-lines and minute lines of US
// stocks and indices.
namespace Orvel {

// The stock host, the service path, the method, "?symbol=", a "." before the code of an
// index (".IXIC"; a stock goes bare, "BRK.B") and the parameters, unencoded.
// MarketError "无效行情地址" for a symbol that is not address-safe.
QString usIndexURL(const Instrument &instrument, const QString &method, const QString &parameters);

// The minute days of the answer, oldest first. Records outside 09:30 … 16:00 or without a
// positive price are skipped; averages are read only for a stock. Undated blocks belong to
// `day`, or are skipped without one. MarketError "美股市场分时暂不可用" without a quoted
// payload, "暂无有效美股市场分时" when no block holds a valid record.
QList<IntradaySeries> parseUSIndexIntraday(const QString &text, const std::optional<QString> &day, bool stock);

// The last five days of minutes of a US stock or index ("US_MinlineNService.getMinline",
// "&day=5"), oldest first; the gate's and the parser's failures pass through.
QCoro::Task<QList<IntradaySeries>> usIntraday(Instrument instrument, CancelToken token);

} // namespace Orvel
