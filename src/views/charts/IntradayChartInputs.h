#pragma once

#include "market/instruments/Instrument.h"
#include "market/quotes/PriceLimits.h"
#include "market/quotes/Quote.h"
#include "market/series/IntradaySeries.h"

#include <optional>

// What a host gives an intraday chart. A chart is rebuilt only when these differ; two NaN
// references differ, and a new quote counts although the chart draws nothing of it.
struct IntradayChartInputs
{
    IntradaySeries series;
    std::optional<double> reference;
    Instrument instrument;
    std::optional<Quote> quote;
    std::optional<PriceLimits> priceLimits;

    bool operator==(const IntradayChartInputs &) const = default;
};

// The menu-bar panel's today-only chart.
struct TodayIntradayInputs
{
    IntradaySeries series;
    std::optional<double> reference;
    Instrument instrument;

    bool operator==(const TodayIntradayInputs &) const = default;
};
