/*
 * Combines repeated downloads of one trading day with live prices into a single minute series.
 * merge() takes in downloads: a minute becomes final once two successive merged downloads agree on
 * it, while the download's last minute is replaced freely. display() lays remembered live points
 * over the stored series without changing that series, but it does update the live points, so
 * calling it has lasting effects. All state belongs to one symbol and is dropped when merge()
 * meets another.
 */
#include "sources/intraday/IntradayMergeState.h"

#include "market/sessions/IntradayTimeline.h"
#include "sources/intraday/IntradayOrder.h"
#include "sources/intraday/LiveIntraday.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

namespace {

using PointsByTime = std::unordered_map<QString, IntradayPoint, MinuteTextHash>;

// Ids equal to positions, whatever the points carried before.
IntradaySeries normalized(IntradaySeries series)
{
    for (qsizetype i = 0; i < series.points.size(); ++i)
        series.points[i].id = int(i);
    return series;
}

// The minutes in trading order. Texts that are no minute may share a key; their text then
// decides, so that the result never depends on the table's iteration order.
IntradaySeries ordered(const QString &day, const PointsByTime &byTime, const IntradayOrder &ordering)
{
    // Pointers avoid copying the points while sorting; they stay valid because the table is not
    // changed meanwhile.
    std::vector<std::pair<qint64, const IntradayPoint *>> keyed;
    keyed.reserve(size_t(byTime.size()));
    for (const auto &[time, point] : byTime)
        keyed.emplace_back(ordering.key(time), &point);
    std::sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) {
        return std::tie(a.first, a.second->time) < std::tie(b.first, b.second->time);
    });
    IntradaySeries series{day, {}};
    series.points.reserve(qsizetype(keyed.size()));
    for (const auto &entry : keyed)
        series.points.append(*entry.second);
    return normalized(std::move(series));
}

PointsByTime byTimeOf(const QList<IntradayPoint> &points)
{
    PointsByTime byTime;
    byTime.reserve(size_t(points.size()));
    // When a minute occurs twice, the later point wins.
    for (const IntradayPoint &point : points)
        byTime.insert_or_assign(point.time, point);
    return byTime;
}

// Two downloads agree on a minute; ids are positions and may differ.
bool sameValues(const IntradayPoint &a, const IntradayPoint &b)
{
    return a.time == b.time && a.price == b.price && a.average == b.average && a.volume == b.volume;
}

// A download must not replace a shown minute with less: a smaller or lost volume, or a lost average.
bool poorer(const IntradayPoint &candidate, const IntradayPoint &shown)
{
    if (shown.volume && (!candidate.volume || *candidate.volume < *shown.volume))
        return true;
    return shown.average && !candidate.average;
}

// Characters 11 to 15 of a stamp, where its hour and minute stand.
QString minuteOfStamp(const QString &stamp) { return stamp.mid(11, 5); }

} // namespace

std::optional<IntradaySeries> IntradayMergeState::merge(const IntradaySeries &download, const Instrument &instrument)
{
    // Starting afresh also drops the old symbol's series, pending and final minutes and live
    // points, none of which may leak into the new one.
    if (m_symbol != instrument.symbol) {
        *this = IntradayMergeState();
        m_symbol = instrument.symbol;
    }
    if (download.points.isEmpty()) {
        // An empty download breaks the run of agreeing downloads, so confirmation has to start
        // over. The two rejections of outdated downloads below do the same.
        m_pending.clear();
        return series;
    }
    // A stored day without points shows nothing, so any download may take its place.
    if (!series || series->points.isEmpty() || download.day > series->day)
        return adopt(download);
    if (download.day < series->day) {
        m_pending.clear();
        return series;
    }

    const IntradayOrder ordering(instrument, *series);
    // Within the same day, a download that ends before the stored series is out of date and is
    // ignored as a whole.
    const qint64 downloadLast = ordering.key(download.points.constLast().time);
    if (downloadLast < ordering.key(series->points.constLast().time)) {
        m_pending.clear();
        return series;
    }

    PointsByTime byTime = byTimeOf(series->points);
    PointsByTime newPending;
    for (const IntradayPoint &point : download.points) {
        // Final minutes are closed: later downloads can no longer change them.
        if (m_finalized.contains(point.time))
            continue;
        const auto shown = byTime.find(point.time);
        const bool known = shown != byTime.end();
        // A shown volume of 500 against a downloaded 300 keeps the shown minute. The minute is not
        // put into newPending either, so it needs two further agreeing downloads to become final.
        if (known && poorer(point, shown->second))
            continue;
        // The last minute may still be forming, so it is taken at once and never counted as a
        // confirmation.
        if (ordering.key(point.time) == downloadLast) {
            byTime.insert_or_assign(point.time, point);
            continue;
        }
        const auto waiting = m_pending.find(point.time);
        // Second agreeing sight. If the first download ends at 09:32, the second at 09:33 and the
        // third at 09:34, then 09:32 waits after the second and becomes final when the third
        // repeats its values.
        if (waiting != m_pending.end() && sameValues(waiting->second, point)) {
            byTime.insert_or_assign(point.time, point);
            m_finalized.insert(point.time);
            continue;
        }
        // A first sight or a changed value waits for the next download. A minute already shown
        // keeps its old values until then; an unknown one is shown at once so that no gap appears.
        newPending.insert_or_assign(point.time, point);
        if (!known)
            byTime.emplace(point.time, point);
    }
    // Replaced rather than extended, so a minute absent from this download loses its earlier
    // sighting.
    m_pending = std::move(newPending);
    series = ordered(series->day, byTime, ordering);
    return series;
}

std::optional<IntradaySeries> IntradayMergeState::adopt(const IntradaySeries &download)
{
    // Every minute but the last counts as a first sight. Needs at least one point, which merge()
    // ensures by handling empty downloads earlier.
    m_pending = byTimeOf(download.points.first(download.points.size() - 1));
    m_finalized.clear();
    // Live points carry only a minute and no day, so ones left from the previous day would show up
    // in the new one.
    m_livePoints.clear();
    m_latestLiveStamp.clear();
    series = normalized(download);
    return series;
}

std::optional<IntradaySeries> IntradayMergeState::display(const std::optional<Quote> &quote,
                                                          const Instrument &instrument)
{
    if (!series || m_symbol != instrument.symbol)
        return std::nullopt;
    const std::optional<double> price = LiveIntraday::livePrice(*series, quote, instrument);
    // The stamp is taken only together with an accepted price, so displayValidated() gets both or
    // neither.
    const std::optional<QString> stamp = price ? std::optional<QString>(quote->chartStamp()) : std::nullopt;
    return displayValidated(price, stamp, instrument);
}

std::optional<IntradaySeries> IntradayMergeState::displayValidated(std::optional<double> price,
                                                                   const std::optional<QString> &stamp,
                                                                   const Instrument &instrument)
{
    if (!series || m_symbol != instrument.symbol)
        return std::nullopt;

    // Sixteen characters are the least that hold a complete minute. An older stamp is ignored so
    // that a late quote cannot move the live minute back; an equal one may still update the price.
    if (price && std::isfinite(*price) && *price > 0 && stamp && stamp->size() >= 16 && *stamp >= m_latestLiveStamp) {
        const QString time = minuteOfStamp(*stamp);
        if (IntradayTimeline::minute(time)) {
            m_latestLiveStamp = *stamp;
            // A quote gives only a price here; volume and average stay empty until a download
            // supplies them.
            m_livePoints.insert_or_assign(time, IntradayPoint{0, time, *price, std::nullopt, std::nullopt});
        }
    }

    const QString liveMinute = minuteOfStamp(m_latestLiveStamp);
    const IntradayOrder ordering(instrument, *series);
    const qint64 lastOrder = series->points.isEmpty() ? -1 : ordering.key(series->points.constLast().time);
    PointsByTime byTime = byTimeOf(series->points);

    // An unconfirmed minute keeps showing what was shown first until it is final.
    for (const IntradayPoint &point : std::as_const(series->points)) {
        // try_emplace leaves an existing live point alone, so what was shown first survives later
        // downloads of the same minute.
        if (!m_finalized.contains(point.time))
            m_livePoints.try_emplace(point.time, point);
    }

    for (auto it = m_livePoints.begin(); it != m_livePoints.end();) {
        const auto &[time, live] = *it;
        const auto shown = byTime.find(time);
        // No download has this minute yet, so the live point fills it alone.
        if (shown == byTime.end()) {
            byTime.emplace(time, live);
        } else if (time == liveMinute && ordering.key(time) >= lastOrder) {
            // The live minute is the download's forming one: its volume and average, the live price.
            shown->second.price = live.price;
            // Remembers the combined point, so that the minute keeps its volume and average once
            // the live minute has moved on.
            it->second = shown->second;
        } else if (m_finalized.contains(time)) {
            // The confirmed download replaces the remembered point. erase() already returns the
            // next entry, hence the continue past the increment.
            it = m_livePoints.erase(it);
            continue;
        } else {
            shown->second = live;
        }
        ++it;
    }
    return ordered(series->day, byTime, ordering);
}

// After this, two further agreeing downloads are needed to make a waiting minute final. The
// series, the final minutes and the live points stay.
void IntradayMergeState::interruptConfirmation() { m_pending.clear(); }
