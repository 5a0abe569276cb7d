#pragma once

#include "market/instruments/YahooIndexSymbol.h"
#include "market/quotes/Quote.h"
#include "market/series/Candle.h"
#include "market/series/IntradaySeries.h"
#include "market/series/Period.h"
#include "platform/Cancellation.h"

#include <QByteArray>
#include <QCoroTask>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

class OrvelRequestGate;

// The one US index whose quotes and history come from Yahoo Finance.
namespace YahooIndex {

// The chart service's own gate ("Yahoo Finance"): its backoffs and pauses never
// touch the primary quote service. Created on first use; tests may replace it.
OrvelRequestGate &gate();
void setGate(std::unique_ptr<OrvelRequestGate> replacement);

// Today's quote from the 1-minute chart of the day.
QCoro::Task<Quote> quote(CancelToken token);
// Bars of the period, oldest first; week periods get daily bars (folded by the caller).
QCoro::Task<QList<Candle>> candles(Period period, CancelToken token);
// The minutes of the last five market days, one series per day, oldest first.
QCoro::Task<QList<IntradaySeries>> intraday(CancelToken token);
// The chart answer for an interval and range, through `gate()`; its failures unchanged.
QCoro::Task<QByteArray> load(QString interval, QString range, CancelToken token);

// The chart result, checked to describe this index: JsonDecodeError for a body that is
// no JSON, MarketError "Yahoo 未返回有效的纳斯达克50指数数据" for anything else amiss.
QJsonObject result(const QByteArray &body);
// A finite JSON number; none for anything else (missing, null, text, boolean).
std::optional<double> number(const QJsonValue &value);

Quote parseQuote(const QByteArray &body);
// Bars of `minutes` stamped with the New York time they end (never after 16:00:00),
// or daily bars stamped with their New York date when no length is given.
QList<Candle> parseCandles(const QByteArray &body, std::optional<int> minutes);
QList<IntradaySeries> parseIntraday(const QByteArray &body);

} // namespace YahooIndex
