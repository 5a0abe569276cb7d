#pragma once

#include "market/quotes/Quote.h"
#include "market/series/Candle.h"
#include "market/series/Period.h"

#include <QList>
#include <QString>
#include <optional>

// The five-minute futures bar of the latest quote's bucket may be missing from the service's
// answer or come back flat; this rebuilds it from the contract's one-minute candles.
// Stamps are "yyyy-MM-dd HH:mm:ss" in Beijing time; a candle's stamp is the end of its interval.
namespace MinuteCandleRepair {

// End stamp of the period bucket holding the stamp. Buckets are counted from 1970 in UTC, so
// minute buckets end on the local clock's multiples; none when the stamp does not read.
std::optional<QString> end(const QString &stamp, Period period);

// True when, on a five-minute chart, the bar of the stamp's bucket is missing or flat.
bool needsSupplement(const QList<Candle> &candles, const QString &stamp, Period period);

// The candles with the bar of the quote's bucket rebuilt from one-minute candles, or unchanged
// when nothing needs repair, the minutes do not reach back to the bucket's first minute, or
// the rebuilt bar would still be flat. Without a quote the newest minute stands for it.
QList<Candle> reconcile(const QList<Candle> &candles, const QList<Candle> &minutes, Period period,
                        const std::optional<Quote> &quote);

} // namespace MinuteCandleRepair
