/*
 * Turns loaded candles into chart-ready ones. One method folds a fresh five-minute download into
 * the bars already held, and the other builds the drawn list from the raw candles. Neither changes
 * the object it is called on, so stored prices stay raw and drawing can be repeated; only the
 * caller's live state is open to change.
 */
#include "sources/chartdata/ContractHistoryData.h"

#include "market/series/WeeklyCandles.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <utility>

ContractHistoryData ContractHistoryData::retainingFiveMinuteHistory(
    const std::optional<ContractHistoryData> &previous) const
{
    if (!previous || previous->current.isEmpty())
        return *this;
    if (current.isEmpty())
        return *previous;
    const QString &last = previous->current.constLast().time;
    // A download older than what is held would take bars back off the chart.
    if (current.constLast().time < last)
        return *previous;

    // The longer history caps the result, so repeated merges do not grow it: 100 held and 100
    // fresh bars sharing 98 times give 102 entries, and the oldest 2 are dropped below.
    const qsizetype keep = std::max(current.size(), previous->current.size());
    // The map sorts by the time text, so times have to sort as strings in chronological order.
    std::map<QString, Candle> byTime;
    for (const Candle &candle : previous->current)
        byTime.insert_or_assign(candle.time, candle);
    for (const Candle &candle : current) {
        if (candle.time != last) {
            byTime.insert_or_assign(candle.time, candle);
            continue;
        }
        // The service sometimes answers the running bar with less volume or as a flat
        // placeholder; the held bar is the better one then.
        Candle &held = byTime[last];
        // Equal volume lets the fresh bar win, but a flat one replaces only a held bar that is
        // flat too.
        if (candle.volume >= held.volume && (candle.high != candle.low || !(held.high > held.low)))
            held = candle;
    }

    ContractHistoryData merged = *this;
    merged.current.clear();
    merged.current.reserve(keep);
    auto from = byTime.begin();
    std::advance(from, std::max<qsizetype>(0, qsizetype(byTime.size()) - keep));
    for (auto it = from; it != byTime.end(); ++it)
        merged.current.append(std::move(it->second));
    return merged;
}

QList<Candle> ContractHistoryData::displayed(const std::optional<Quote> &quote, const Instrument &instrument,
                                             Period period, LiveCandleState &live) const
{
    const bool week = period == Period::week;
    std::optional<QList<Candle>> minutes;
    if (instrument.symbol.startsWith(u"nf_") && period == Period::five)
        minutes = minuteCandles;
    QList<Candle> candles = live.merge(current, quote, instrument, week ? Period::day : period, minutes);
    if (!older.isEmpty())
        candles = older + std::move(candles);
    // Applied after stitching, and before weeks are folded, so it sees the whole list at the
    // candles' own period.
    if (adjustment)
        candles = adjustment->apply(std::move(candles));
    return week ? WeeklyCandles::aggregate(candles) : candles;
}
