#pragma once

#include "market/instruments/Instrument.h"
#include "market/series/IntradaySeries.h"
#include "platform/Cancellation.h"

#include <QCoroTask>
#include <QString>
#include <optional>

// Today's minutes of every market from the primary quote service's minute lines.
namespace Orvel {

// Today's series of the instrument. `quoteDay` ("yyyy-MM-dd", the day of the latest
// real-time quote) dates A-share and futures answers that carry no day; without it an
// A-share asks the quote list first. Hong Kong, US and the Yahoo-served index come from
// their own feeds and ignore it. MarketError "无效行情地址" for a symbol that is not
// address-safe; request and parser failures pass through unchanged.
QCoro::Task<IntradaySeries> intraday(Instrument instrument, std::optional<QString> quoteDay, CancelToken token);

// One minute-line answer as a series: a domestic future's array rows, an overseas
// future's "minLine_1d" rows or the objects of "result" → "data". Malformed rows are
// skipped; a repeated minute replaces the earlier point in place. MarketError
// "分时数据暂不可用" without the JSON envelope, "暂无有效分时数据" without a valid day or
// any point; JsonDecodeError for invalid JSON.
IntradaySeries parseIntraday(const QString &text, const Instrument &instrument,
                             const std::optional<QString> &quoteDay);

} // namespace Orvel
