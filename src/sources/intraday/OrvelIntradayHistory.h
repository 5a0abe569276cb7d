#pragma once

#include "market/instruments/Instrument.h"
#include "market/series/IntradaySeries.h"
#include "platform/Cancellation.h"
#include "sources/intraday/IntradayHistoryUnavailable.h"

#include <QCoroTask>
#include <QList>
#include <QString>

// Earlier trading days of an instrument, for the intraday chart's side-by-side days.
namespace Orvel {

// The earlier days the source delivers, oldest first. IntradayHistoryUnavailable for a
// Hong Kong stock (nothing is requested); MarketError "无效行情地址" for a symbol that is
// not address-safe; request and parser failures pass through unchanged.
QCoro::Task<QList<IntradaySeries>> intradayHistory(Instrument instrument, CancelToken token);

// A futures few-day or multi-day answer, or the A-share history script, as days sorted by
// day. A day, segment or row that does not read is skipped. MarketError "历史分时暂不可用"
// without the envelope, "Orvel暂无有效历史分时" when no day remains;
// IntradayHistoryUnavailable for an overseas answer whose data is missing or null;
// JsonDecodeError for invalid JSON.
QList<IntradaySeries> parseIntradayHistory(const QString &text, const Instrument &instrument);

} // namespace Orvel
