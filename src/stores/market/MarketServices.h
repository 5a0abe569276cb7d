/*
 * Gathers as replaceable members what the market store reaches outside itself: loads, connection
 * health, invalidation, time and process activity. MarketStore keeps its own const copy, while
 * ChartLoading::load borrows one by reference for the length of its task. Each member has a
 * default, so a caller can replace just the ones it needs.
 */
#pragma once

#include "market/instruments/Instrument.h"
#include "market/quotes/DailyReference.h"
#include "market/quotes/Quote.h"
#include "market/series/IntradaySeries.h"
#include "market/series/Period.h"
#include "platform/AsyncSleep.h"
#include "platform/Cancellation.h"
#include "platform/Clock.h"
#include "platform/ProcessActivity.h"
#include "sources/adjustment/StockAdjustmentMode.h"
#include "sources/candles/DailyReferenceBatch.h"
#include "sources/candles/OrvelDailyReferences.h"
#include "sources/chartdata/ChartRequests.h"
#include "sources/chartdata/ContractHistoryData.h"
#include "sources/futures/LimitSnapshot.h"
#include "sources/futures/OverseasReference.h"
#include "sources/futures/PriceLimitService.h"
#include "sources/gate/OrvelConnectionHealth.h"
#include "sources/gate/OrvelRequestGate.h"

#include <QCoroTask>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>

// The neighbours the market store loads from, its clock and its sleep. The defaults are
// the real services; tests give fakes.
struct MarketServices
{
    using History = std::function<QCoro::Task<ContractHistoryData>(Instrument, Period, StockAdjustmentMode, CancelToken)>;
    using Intraday = std::function<QCoro::Task<IntradaySeries>(Instrument, std::optional<QString>, CancelToken)>;
    using Supplement = std::function<QCoro::Task<ContractHistoryData>(ContractHistoryData, Instrument, Period,
                                                                      std::optional<Quote>, CancelToken)>;
    using OverseasLoad = std::function<QCoro::Task<std::optional<OverseasReference>>(Instrument, QString, CancelToken)>;
    using LimitLoad = std::function<QCoro::Task<std::optional<LimitSnapshot>>(Quote, CancelToken)>;
    using Health = std::function<OrvelConnectionHealth(SteadyTime)>;
    using Sleep = std::function<QCoro::Task<void>(std::chrono::milliseconds, CancelToken)>;

    // A coroutine put in one of these members should take its arguments by value: the parameters
    // of the std::function call are gone once the task is returned, while the body may still be
    // suspended.
    History history = ChartRequests::history;
    Intraday intraday = ChartRequests::intraday;
    // Takes the history over and returns the one to use from then on; ChartLoading::load moves its
    // own in and assigns the result back.
    Supplement supplement = ChartRequests::supplementIfNeeded;
    DailyReferenceBatch::Load dailyReferences = Orvel::dailyReferences;
    OverseasLoad overseasReference = OverseasReference::load;
    // A lambda, so that the shared service is looked up at each call and not when this struct is
    // built.
    LimitLoad priceLimits = [](Quote quote, CancelToken token) {
        return PriceLimitService::shared().fetch(std::move(quote), std::move(token));
    };
    Health health = [](SteadyTime now) { return OrvelRequestGate::shared().health(now); };
    // Drop the loads in flight when the connection breaks.
    std::function<void()> invalidateCharts = ChartRequests::invalidate;
    std::function<void()> invalidateGate = [] { OrvelRequestGate::shared().invalidate(); };
    // Stamps, trading days and texts.
    Clock clock = systemClock();
    // Waits and retry times.
    SteadyClock steadyClock = systemSteadyClock();
    // Gets just a duration and a token, so a replaced `steadyClock` does not reach it; a test that
    // fakes time needs to replace both.
    Sleep sleep = sleepFor;
    // Must outlive the store.
    ProcessActivity *activity = &ProcessActivity::shared();
};
