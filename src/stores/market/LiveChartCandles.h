#pragma once

#include "market/instruments/Instrument.h"
#include "market/quotes/Quote.h"
#include "market/series/Candle.h"
#include "market/series/Period.h"
#include "sources/candles/LiveCandleState.h"
#include "sources/chartdata/ContractHistoryData.h"

#include <QList>
#include <optional>

// The drawn candles of one chart, refreshed on each live quote. A quote only ever touches the
// newest bars, so a long history is drawn once per download and each quote redraws just its
// newest part: a quote costs the same whatever the length of the history.
class LiveChartCandles
{
public:
    // Bars redrawn per quote. The live merge reads the times of day of the newest 1,500 bars
    // and lays at most one day of live bars over the end, so this many give the same result
    // as redrawing everything.
    static constexpr qsizetype tipSize = 1600;

    // Forgets what was drawn: the next update draws the whole history.
    void reset();

    // Makes `shown` equal to history.displayed(quote, instrument, period, live); true when it
    // changed. `shown` must be what the last update left, unless reset() was called since.
    bool update(QList<Candle> &shown, const ContractHistoryData &history, const std::optional<Quote> &quote,
                const Instrument &instrument, Period period, LiveCandleState &live);

private:
    // The history's newest bars, with what displayed() needs besides the older contracts.
    std::optional<ContractHistoryData> m_tip;
    // How many leading drawn bars no quote can change.
    qsizetype m_stemSize = 0;
};
