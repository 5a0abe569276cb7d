#pragma once

#include "market/instruments/Instrument.h"
#include "market/quotes/Quote.h"
#include "market/series/Candle.h"
#include "market/series/IntradaySeries.h"
#include "market/series/Period.h"
#include "platform/Cancellation.h"
#include "sources/adjustment/StockAdjustmentMode.h"
#include "sources/chartdata/ContractHistoryData.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <optional>

// The one door through which every chart loads its data. Each load goes through a
// process-wide in-flight table, so charts asking for the same thing at the same time
// share one network load, and a chart that goes away stops waiting alone. Nothing is
// cached: a finished load leaves no trace.
namespace ChartRequests {

// Keyed by symbol, period and adjustment mode ("sh600519:日 K:forward").
QCoro::Task<ContractHistoryData> history(Instrument instrument, Period period, StockAdjustmentMode adjustmentMode,
                                         CancelToken token);

// Today's series; keyed by symbol and quote day ("nf_AU0:2026-12-16", or "nf_AU0:" without one).
QCoro::Task<IntradaySeries> intraday(Instrument instrument, std::optional<QString> quoteDay, CancelToken token);

// The recent one-minute candles of a domestic futures contract, keyed by symbol.
QCoro::Task<QList<Candle>> minuteOHLC(Instrument instrument, CancelToken token);

// A five-minute futures history whose newest bar is missing or flat gets the contract's
// minute candles for its repair; any other history comes back unchanged. A failed minute
// load gives the history with no minute candles and no error. Only the caller's own
// cancellation ends it with `Cancelled`.
QCoro::Task<ContractHistoryData> supplementIfNeeded(ContractHistoryData data, Instrument instrument, Period period,
                                                    std::optional<Quote> quote, CancelToken token);

// Cancels every load of the three tables; every waiter gets `Cancelled`.
void invalidate();

// Loads in flight over the three tables.
int activeCount();

} // namespace ChartRequests
