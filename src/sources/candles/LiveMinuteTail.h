#pragma once

#include "market/instruments/Instrument.h"
#include "market/quotes/Quote.h"
#include "market/series/Candle.h"
#include "market/series/Period.h"

#include <QList>
#include <QString>
#include <optional>

// The bars of one minute period at or after the newest downloaded bar, as last drawn: the live
// quotes built them and the history does not have them yet.
struct LiveMinuteTail
{
    // Oldest first; at most one day's bars plus one (289, 97 or 25).
    QList<Candle> tail;

    // The candles with the tail's bars laid over their end.
    QList<Candle> retainingTail(const QList<Candle> &candles) const;

    // Lays the tail into the candles, folds the quote in and keeps the bars from primaryEnd on
    // as the new tail. Returns the candles to draw.
    QList<Candle> merge(QList<Candle> candles, const Quote &quote, const Instrument &instrument, Period period,
                        const std::optional<QString> &primaryEnd);

    bool operator==(const LiveMinuteTail &) const = default;
};
