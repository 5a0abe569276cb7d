/*
 * Keeps the bars that live quotes built at the end of a download and lays them over the next one.
 * `merge` drops the bars the download has moved past, lays in the rest, folds in the quote and
 * saves the end of the result as the next tail. `retainingTail` just reads the tail, for callers
 * that fold in no quote.
 */
#include "sources/candles/LiveMinuteTail.h"

#include "sources/candles/LiveCandles.h"

#include <algorithm>

QList<Candle> LiveMinuteTail::retainingTail(const QList<Candle> &candles) const
{
    if (candles.isEmpty())
        return tail;
    const Candle &newest = candles.last();
    const auto same = std::find_if(tail.cbegin(), tail.cend(), [&](const Candle &bar) { return bar.time == newest.time; });
    QList<Candle> result = candles.first(candles.size() - 1);
    // At the newest downloaded time the tail's bar wins as a whole; older bars stay as downloaded.
    result.append(same != tail.cend() ? *same : newest);
    for (const Candle &bar : tail)
        if (bar.time > newest.time)
            result.append(bar);
    return result;
}

QList<Candle> LiveMinuteTail::merge(QList<Candle> candles, const Quote &quote, const Instrument &instrument,
                                    Period period, const std::optional<QString> &primaryEnd)
{
    if (candles.isEmpty()) {
        tail.clear();
        return {};
    }
    // `primaryEnd` can be earlier than the end of the list when the caller has added a bar of its
    // own. Bars exactly at the cutoff stay, so their extremes still count.
    const QString cutoff = primaryEnd.value_or(candles.constLast().time);
    tail.removeIf([&](const Candle &bar) { return bar.time < cutoff; });

    QList<Candle> updated = std::move(candles);
    for (const Candle &bar : std::as_const(tail)) {
        qsizetype match = updated.size() - 1;
        while (match >= 0 && updated.at(match).time != bar.time)
            --match;
        // Close and volume stay as downloaded.
        if (match >= 0) {
            // The live extremes survive a download that has not seen every trade yet. Written
            // only when they differ, so a long history is not copied for nothing.
            const Candle &known = updated.at(match);
            if (bar.high > known.high)
                updated[match].high = bar.high;
            if (bar.low < known.low)
                updated[match].low = bar.low;
            continue;
        }
        // Inserting after the last earlier bar keeps the time order; a bar older than the whole
        // list is left out.
        qsizetype before = updated.size() - 1;
        while (before >= 0 && !(updated.at(before).time < bar.time))
            --before;
        if (before >= 0)
            updated.insert(before + 1, bar);
    }

    const QList<Candle> result = LiveCandles::merge(std::move(updated), quote, instrument, period);
    // Without `primaryEnd` the tail stays empty, as nothing marks where the live bars begin.
    tail.clear();
    if (primaryEnd) {
        const qsizetype capacity = 1440 / Periods::scale(period) + 1;
        for (const Candle &bar : result)
            if (!(bar.time < *primaryEnd))
                tail.append(bar);
        // The oldest bars go first, so the one still being built is kept.
        if (tail.size() > capacity)
            tail.remove(0, tail.size() - capacity);
    }
    return result;
}
