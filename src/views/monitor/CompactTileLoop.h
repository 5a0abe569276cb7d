#pragma once

#include "platform/Cancellation.h"
#include "stores/market/MarketServices.h"

#include <QCoroTask>

class ComparisonChartStore;
class MarketStore;

// A compact tile's reload loop: starts its chart over as today's minutes or day candles, then
// loads every pass in intraday mode and otherwise every 30 s (every pass while it has no
// candles), one pass a second. Nothing loads while the market store recovers from a failed
// quote refresh. Runs until `token` fires and leaves silently then.
namespace CompactTileLoop {

QCoro::Task<void> run(MarketStore &store, ComparisonChartStore &chart, bool intraday, MarketServices services,
                      CancelToken token);

} // namespace CompactTileLoop
