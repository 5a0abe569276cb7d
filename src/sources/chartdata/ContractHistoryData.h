#pragma once

#include "market/instruments/Instrument.h"
#include "market/quotes/Quote.h"
#include "market/series/Candle.h"
#include "market/series/Period.h"
#include "sources/adjustment/StockAdjustment.h"
#include "sources/candles/LiveCandleState.h"

#include <QList>
#include <QString>
#include <optional>

// One chart's history as loaded, and what the display step needs to finish it.
struct ContractHistoryData
{
    // The requested instrument's candles, oldest first.
    QList<Candle> current;
    // Candles of earlier delivery contracts, all before `current`, oldest first.
    QList<Candle> older;
    // What was stitched; none when the instrument is not stitched.
    std::optional<QString> note;
    // Applied only when displaying, so the raw candles stay comparable with live quotes.
    std::optional<StockAdjustment> adjustment;
    // One-minute candles for the five-minute repair of a domestic future; empty otherwise.
    QList<Candle> minuteCandles;

    // Called on a fresh five-minute download: the held bars the service no longer returns are
    // kept, as many bars as the longer of the two histories, newest last.
    ContractHistoryData retainingFiveMinuteHistory(const std::optional<ContractHistoryData> &previous) const;

    // The candles to draw: the quote merged through the chart's live state (on day candles for
    // a week chart), the older contracts in front, the adjustment applied, then weeks folded.
    QList<Candle> displayed(const std::optional<Quote> &quote, const Instrument &instrument, Period period,
                            LiveCandleState &live) const;

    bool operator==(const ContractHistoryData &) const = default;
};
