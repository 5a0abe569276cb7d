#pragma once

#include "platform/Cancellation.h"
#include "platform/Clock.h"
#include "stores/market/MarketServices.h"

#include <QCoroTask>
#include <QDateTime>
#include <QString>

class ComparisonChartStore;
class MarketStore;

// The reload loop of a chart panel or a compact tile: keeps one chart store loaded and live, one
// pass a second.
namespace ComparisonReloadLoop {

// The loop restarts whenever this changes: the chart's identity, the refresh command, a reset
// of the live data, and the adjustment of a stock's candles. Both counters only grow, so the
// joined text never repeats an earlier key.
QString key(const MarketStore &store, const ComparisonChartStore &chart);

enum class Step { fullLoad, refreshNewest };

// Intraday charts load every pass; candles load in full when there are none or when the full
// load is due, and otherwise only refresh their newest bar.
Step nextStep(bool intradayMode, bool candlesEmpty, SteadyTime now, SteadyTime nextFullLoad);

// Waits until the next pass of a loop whose pass began at `started` (wall and steady clocks).
QCoro::Task<void> waitForNextPass(const MarketServices &services, QDateTime started, SteadyTime startedSteady,
                                  CancelToken token);

// Runs until `token` fires; leaves silently then. Nothing loads while the market store
// recovers from a failed quote refresh. Uses the clocks and the sleep of `services`.
QCoro::Task<void> run(MarketStore &store, ComparisonChartStore &chart, MarketServices services, CancelToken token);

} // namespace ComparisonReloadLoop
