#pragma once

#include "market/instruments/Instrument.h"
#include "market/quotes/Quote.h"
#include "market/series/Candle.h"
#include "market/series/Period.h"
#include "sources/candles/LiveMinuteTail.h"

#include <QList>
#include <QString>
#include <map>
#include <optional>
#include <set>

// One chart's memory between history downloads: the newest quote, the live-built minute bars
// the history lacks, the periods repaired from one-minute candles and the opening trade of a
// five-minute futures bar not drawn yet. Owners replace it with a fresh value on a chart reset.
struct LiveCandleState
{
    // The first trade seen in a five-minute bar that is not drawn yet.
    struct OpeningTrade
    {
        QString end;   // the bar's end
        QString stamp; // the trade's chart time
        double price = 0;

        bool operator==(const OpeningTrade &) const = default;
    };

    QString symbol;
    // The newest quote merged so far, by stamp.
    std::optional<Quote> latestQuote;
    std::map<Period, LiveMinuteTail> intervals;
    std::optional<OpeningTrade> openingTrade;
    // Minute periods whose newest bar was rebuilt from one-minute candles.
    std::set<Period> supplementedIntervals;

    // Holds the instrument's symbol; another symbol clears everything else.
    void select(const Instrument &instrument);

    // The downloaded candles with the live quote and the state folded in. `minutes` are the
    // one-minute candles, given only for the five-minute chart of a domestic future.
    QList<Candle> merge(const QList<Candle> &candles, const std::optional<Quote> &quote, const Instrument &instrument,
                        Period period, const std::optional<QList<Candle>> &minutes);

    bool operator==(const LiveCandleState &) const = default;

private:
    std::optional<Candle> openingBar(const QList<Candle> &combined, const std::optional<Quote> &previous,
                                     const Quote &quote, const QString &stamp, const QString &end, Period period);
};
