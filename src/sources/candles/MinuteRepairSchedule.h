#pragma once

#include "market/instruments/Instrument.h"
#include "market/quotes/Quote.h"
#include "market/series/Candle.h"
#include "market/series/Period.h"
#include "platform/Clock.h"

#include <QList>
#include <QString>
#include <optional>

// One chart's throttle of reloads with one-minute candles for the five-minute futures repair.
// A new bar (or instrument, or period) is tried at once; a missing bar again every 5 s; a flat
// bar only once a new quote has come in as well. Owners replace it when they reset their chart.
struct MinuteRepairSchedule
{
    // Symbol, period raw value and bar end of the last attempt, joined by ":".
    QString key;
    // On the steady clock: setting the wall clock neither holds back nor hurries a retry.
    SteadyTime lastAttempt;
    // chartStamp of the quote at the last attempt.
    QString lastQuoteStamp;

    // True when a repair load should be made now; the attempt is then recorded.
    bool shouldAttempt(const QList<Candle> &source, const Instrument &instrument, Period period,
                       const std::optional<Quote> &quote, SteadyTime now);
};
