#pragma once

#include "platform/Cancellation.h"
#include "stores/market/MarketServices.h"
#include "stores/market/MonitorChartPreference.h"
#include "views/charts/IntradayChartInputs.h"

#include <QCoroTask>
#include <QString>

class ComparisonChartStore;
class MarketStore;

// The tray popup's intraday chart: what it shows and the loop that keeps it loaded.
namespace MenuBarIntraday {

// The chart store of the popup: today's minutes, never candles.
MonitorChartPreference preference();

// A loaded series wins over a failure, a failure over the loading placeholder.
enum class Body { chart, failure, placeholder };
Body body(const ComparisonChartStore &chart);
// "分时更新失败，正在重试".
QString failureText();
// The shown series measured against the price the store measures the change against.
TodayIntradayInputs chartInputs(const MarketStore &store, const ComparisonChartStore &chart);

// The loop restarts when this changes: connection generation ":" refresh command ("3:0").
QString key(const MarketStore &store);

// Clears the chart, then loads it and merges the quote once a second, on whole seconds; while
// the store recovers its quotes it only merges. Runs until `token` fires and leaves silently
// then. Uses the clocks and the sleep of `services`.
QCoro::Task<void> run(MarketStore &store, ComparisonChartStore &chart, MarketServices services, CancelToken token);

} // namespace MenuBarIntraday
