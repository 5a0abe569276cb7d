#pragma once

#include "market/instruments/Instrument.h"
#include "market/series/Candle.h"
#include "market/series/Period.h"
#include "platform/Cancellation.h"

#include <QCoroTask>
#include <QList>
#include <QString>

// Candle history of every market from the K-line services of the primary quote service.
namespace Orvel {

// The K-line address of the instrument's market for the period (week is asked as day
// by every caller). MarketError "无效行情地址" for a symbol that is not address-safe.
QString candleURL(const Instrument &instrument, Period period);

// Candles oldest first; week periods get day candles. A-shares, ETFs and domestic indices
// try the long history first and fall back to `candleURL` on any failure of it.
QCoro::Task<QList<Candle>> chartSource(Instrument instrument, Period period, CancelToken token);

// As `chartSource`, with week candles folded from the day candles.
QCoro::Task<QList<Candle>> candles(Instrument instrument, Period period, CancelToken token);

// Candles oldest first, one per time, the last row of a time winning; rows with missing
// or implausible prices are skipped. MarketError "K 线数据暂不可用" without an array of
// objects, "暂无有效 K 线" when no row is usable; JsonDecodeError for invalid JSON.
QList<Candle> parseCandles(const QString &text);

} // namespace Orvel
