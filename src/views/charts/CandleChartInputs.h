#pragma once

#include "market/quotes/PriceLimits.h"
#include "market/series/Candle.h"
#include "market/series/Period.h"
#include "sources/indicators/IndicatorSettings.h"
#include "sources/indicators/MASetting.h"
#include "views/charts/LinkedChartViewport.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <optional>

// What the host hands a candle chart. Equal inputs leave a shown chart as it is; the viewport
// compares by identity.
struct CandleChartInputs
{
    // Oldest first.
    QList<Candle> candles;
    bool showVolume = true;
    QList<MASetting> maSettings = MASetting::defaults();
    IndicatorSettings indicators = IndicatorSettings::defaults();
    bool compact = false;
    // None: the chart keeps its own window (and is not linked, whatever `linkedSymbol` says).
    // Held weakly: a host may delete the viewport before the chart, which then keeps its own
    // window.
    QPointer<LinkedChartViewport> linkedViewport;
    std::optional<QString> linkedSymbol;
    std::optional<Period> linkedPeriod;
    int defaultCount = 240;
    std::optional<PriceLimits> priceLimits;
    int priceDecimals = 2;

    bool operator==(const CandleChartInputs &) const = default;
};
