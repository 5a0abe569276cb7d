#pragma once

#include "market/instruments/Instrument.h"
#include "market/quotes/DailyReference.h"
#include "market/quotes/Quote.h"
#include "market/series/IntradaySeries.h"
#include "market/series/Period.h"
#include "platform/Cancellation.h"
#include "platform/Clock.h"
#include "sources/adjustment/StockAdjustmentMode.h"
#include "sources/candles/DailyReferenceBatch.h"
#include "sources/candles/OrvelDailyReferences.h"
#include "sources/chartdata/ChartRequests.h"
#include "sources/chartdata/ContractHistoryData.h"
#include "sources/futures/OverseasReference.h"

#include <QCoroTask>
#include <QString>
#include <functional>
#include <optional>

// The neighbours the market store loads from, and its clock. The defaults are the real
// services; tests give fakes.
struct MarketServices
{
    using History = std::function<QCoro::Task<ContractHistoryData>(Instrument, Period, StockAdjustmentMode, CancelToken)>;
    using Intraday = std::function<QCoro::Task<IntradaySeries>(Instrument, std::optional<QString>, CancelToken)>;
    using Supplement = std::function<QCoro::Task<ContractHistoryData>(ContractHistoryData, Instrument, Period,
                                                                      std::optional<Quote>, CancelToken)>;
    using OverseasLoad = std::function<QCoro::Task<std::optional<OverseasReference>>(Instrument, QString, CancelToken)>;

    History history = ChartRequests::history;
    Intraday intraday = ChartRequests::intraday;
    Supplement supplement = ChartRequests::supplementIfNeeded;
    DailyReferenceBatch::Load dailyReferences = Orvel::dailyReferences;
    OverseasLoad overseasReference = OverseasReference::load;
    Clock clock = systemClock();
};
