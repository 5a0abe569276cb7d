#pragma once

#include "feeds/StockAdjustment.h"
#include "model/Candle.h"
#include "model/Instrument.h"
#include "model/LiveCandleState.h"
#include "model/Period.h"
#include "model/Quote.h"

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
