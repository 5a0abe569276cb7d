#pragma once

#include "market/instruments/Instrument.h"
#include "market/quotes/Quote.h"
#include "market/series/Candle.h"
#include "market/series/Period.h"

#include <QList>
#include <optional>

// Folds a live quote into downloaded candles (oldest first, times are interval ends) without
// refetching: day bars take the quote's day figures, minute bars its last price, in buckets
// taken from the times of day the history already holds.
namespace LiveCandles {

// The candles with the quote folded in; unchanged for a quote of another instrument, a price
// that is not positive, unreadable stamps or figures, or a quote too far from any known bar.
// Week charts fold the merged day candles into weeks. Taken by value so a caller done with its
// list can move it in and the fold happens in place.
QList<Candle> merge(QList<Candle> candles, const std::optional<Quote> &quote, const Instrument &instrument,
                    Period period);

} // namespace LiveCandles
