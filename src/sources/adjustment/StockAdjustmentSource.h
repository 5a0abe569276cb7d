#pragma once

#include "market/instruments/Instrument.h"
#include "platform/Cancellation.h"
#include "sources/adjustment/StockAdjustment.h"
#include "sources/adjustment/StockAdjustmentMode.h"

#include <QCoroTask>

// Fetches a stock's factor file from the finance host and reads it for the mode.
namespace StockAdjustmentSource {

// An empty table for mode none, without a request. Request, decoding and parser
// failures pass through unchanged; MarketError "无效行情地址" when the code taken
// from the symbol cannot stand in an address.
QCoro::Task<StockAdjustment> load(Instrument instrument, StockAdjustmentMode mode, CancelToken token);

} // namespace StockAdjustmentSource
