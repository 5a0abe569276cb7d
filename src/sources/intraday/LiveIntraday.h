#pragma once

#include "market/instruments/Instrument.h"
#include "market/quotes/Quote.h"
#include "market/series/IntradaySeries.h"

#include <QString>
#include <QtGlobal>
#include <optional>

// The two rules that put live quotes into an intraday series: the trading order of its
// minutes, and whether a quote belongs to the series' trading day.
namespace LiveIntraday {

// A night session's evening and an overseas session's hours after midnight sort in trading
// order; `series` anchors where an overseas session begins.
qint64 order(const QString &time, const Instrument &instrument, const IntradaySeries &series);

// The quote's last price when the quote belongs to the series' trading day and is not older
// than its last minute; none otherwise.
std::optional<double> livePrice(const IntradaySeries &series, const std::optional<Quote> &quote,
                                const Instrument &instrument);

} // namespace LiveIntraday
