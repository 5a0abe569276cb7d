#pragma once

#include "market/instruments/Instrument.h"
#include "market/quotes/Quote.h"
#include "market/series/IntradaySeries.h"
#include "market/series/Period.h"
#include "platform/Cancellation.h"
#include "sources/adjustment/StockAdjustmentMode.h"
#include "sources/candles/MinuteRepairSchedule.h"
#include "sources/chartdata/ContractHistoryData.h"
#include "stores/market/MarketServices.h"

#include <QCoroTask>
#include <QString>
#include <exception>
#include <functional>
#include <optional>

// The steps of a chart load that the selected instrument's chart and every panel's chart take
// alike; each store keeps its own claim on the result, retry time and signals.
namespace ChartLoading {

struct Request
{
    Instrument instrument;
    bool intraday = false;
    Period period = Period::day;
    StockAdjustmentMode adjustment = StockAdjustmentMode::forward;
};

// One of the two: today's minutes in intraday mode, else the history with its supplements.
struct Loaded
{
    std::optional<IntradaySeries> series;
    std::optional<ContractHistoryData> history;
};

// Asked after every await, with that step's failure if any: whether the load still counts.
// False ends it; it may throw `Cancelled`.
using Wanted = std::function<bool(const std::exception_ptr &failure)>;

// Downloads today's minutes (of the quote's day when there is a quote), or the history and then
// its supplements; the supplement is recorded in `repairs`, so that the 5-minute repair does not
// run again at once. Nothing once `wanted` said no. `services` and `repairs` must outlive the task.
QCoro::Task<std::optional<Loaded>> load(const MarketServices &services, Request request,
                                        std::function<std::optional<Quote>()> quote, MinuteRepairSchedule &repairs,
                                        Wanted wanted, CancelToken token);

// The history a chart holds after loading `loaded`: a 5-minute load keeps the bars held before
// that the service no longer returns.
ContractHistoryData heldHistory(Period period, ContractHistoryData loaded,
                                const std::optional<ContractHistoryData> &held);

// After a failure, what is still worth looking at stays: the day's minutes, and 5-minute bars
// that the next load merges into; any other history goes.
bool failureKeepsShown(bool intraday, Period period);

// Shown from a failure until the next success: "图表更新失败，自动重试：" and the failure.
QString errorText(const std::exception_ptr &error);

} // namespace ChartLoading
