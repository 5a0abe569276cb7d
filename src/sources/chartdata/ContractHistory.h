#pragma once

#include "market/instruments/Instrument.h"
#include "market/series/Candle.h"
#include "market/series/Period.h"
#include "platform/Cancellation.h"
#include "sources/adjustment/StockAdjustmentMode.h"
#include "sources/chartdata/ContractHistoryData.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringView>
#include <functional>
#include <optional>

// Loads a chart's history; a dated domestic futures contract on a day or week chart gets the
// earlier contracts of its delivery month stitched in front, at their own raw prices.
namespace ContractHistory {

using CandleSource = std::function<QCoro::Task<QList<Candle>>(Instrument, Period, CancelToken)>;

// Stitching is for day and week charts only.
bool supports(Period period);

// The delivery contract of the same product and month `years` years earlier; none for
// anything but an "nf_" delivery contract, for years below 1, or before the year 2000.
std::optional<Instrument> previous(const Instrument &instrument, int years, QStringView asOfDay);

// The same candles, each marked as coming from `symbol`.
QList<Candle> tagged(QList<Candle> candles, const QString &symbol);

// The candles strictly before the first one of `before`, one per time (the later in the
// input wins), oldest first and tagged; nothing when `before` is empty.
QList<Candle> prepend(const QList<Candle> &candles, const QString &symbol, const QList<Candle> &before);

// The instrument's history from `source`, with the stock adjustment of the mode or the
// stitched earlier contracts (`asOfDay` dates three-digit codes). The current contract's and
// the adjustment's errors pass through; while stitching, cancellation and OrvelRequestFailure
// end the load, any other failure ends only the stitching and is told in the note.
QCoro::Task<ContractHistoryData> load(Instrument instrument, Period period, StockAdjustmentMode adjustmentMode,
                                      CandleSource source, QString asOfDay, CancelToken token);

// As above with `Orvel::chartSource` as the source, on today's date in Beijing.
QCoro::Task<ContractHistoryData> load(Instrument instrument, Period period, StockAdjustmentMode adjustmentMode,
                                      CancelToken token);

} // namespace ContractHistory
