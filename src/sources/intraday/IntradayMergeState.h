#pragma once

#include "market/instruments/Instrument.h"
#include "market/quotes/Quote.h"
#include "market/series/IntradayPoint.h"
#include "market/series/IntradaySeries.h"
#include "sources/intraday/MinuteTextHash.h"

#include <QString>
#include <optional>
#include <unordered_map>
#include <unordered_set>

// One intraday chart's memory between downloads of the day's whole minute list. Downloads
// do not always agree, so a finished minute that is shown changes only when two downloads
// in a row agree on its new values, and is final from then on; the forming minute follows
// the download, new minutes show at once, older downloads are ignored and a later day
// replaces everything. Live prices move the minute of their stamp in between.
// Owners keep one per chart and replace it with a fresh value when they reset the chart.
class IntradayMergeState
{
public:
    // The merged download: points in trading order, ids equal to positions.
    std::optional<IntradaySeries> series;

    // Folds a downloaded day in; the series to show, none while nothing was ever accepted.
    std::optional<IntradaySeries> merge(const IntradaySeries &download, const Instrument &instrument);

    // The series to show with the quote's price applied when the quote belongs to it; none
    // when the state holds no series of this instrument.
    std::optional<IntradaySeries> display(const std::optional<Quote> &quote, const Instrument &instrument);

    // As display, for a price already known to belong to the series. `stamp` is a date and
    // time whose characters 12 to 16 are the minute "HH:mm"; stale or unusable prices are
    // not recorded, but the series is still returned.
    std::optional<IntradaySeries> displayValidated(std::optional<double> price, const std::optional<QString> &stamp,
                                                   const Instrument &instrument);

    // After a failed download: the next one must not confirm minutes against an older one.
    void interruptConfirmation();

    bool operator==(const IntradayMergeState &) const = default;

private:
    using PointsByTime = std::unordered_map<QString, IntradayPoint, MinuteTextHash>;

    std::optional<IntradaySeries> adopt(const IntradaySeries &download);

    QString m_symbol;
    // Finished minutes of the last accepted download awaiting confirmation, by time.
    PointsByTime m_pending;
    // Minutes confirmed by two identical downloads; they never change again that day.
    std::unordered_set<QString, MinuteTextHash> m_finalized;
    // What is shown for every minute not final yet, including minutes only live quotes know.
    PointsByTime m_livePoints;
    // Stamp of the newest accepted live price.
    QString m_latestLiveStamp;
};
