/*
 * Folds the live quote into each candle download and remembers what the history lacks. Day and
 * week charts go straight to `LiveCandles::merge`, while minute charts go through the
 * `LiveMinuteTail` held for their period. When one-minute candles are given, `MinuteCandleRepair`
 * first tries to rebuild the newest bar, and `openingBar` may supply one where that does not reach
 * the quote's bucket. Quotes must be merged in the order they arrive, because `openingBar`
 * compares each with the one before.
 */
#include "sources/candles/LiveCandleState.h"

#include "platform/FixedDate.h"
#include "sources/candles/LiveCandles.h"
#include "sources/candles/MinuteCandleRepair.h"

#include <algorithm>
#include <cmath>

void LiveCandleState::select(const Instrument &instrument)
{
    // `merge` calls this each time, so without the check every merge would wipe the state.
    if (symbol == instrument.symbol)
        return;
    *this = LiveCandleState{};
    symbol = instrument.symbol;
}

QList<Candle> LiveCandleState::merge(const QList<Candle> &candles, const std::optional<Quote> &quote,
                                     const Instrument &instrument, Period period,
                                     const std::optional<QList<Candle>> &minutes)
{
    select(instrument);
    if (!quote || quote->symbol != instrument.symbol || !std::isfinite(quote->last) || quote->last <= 0) {
        // A five-minute chart keeps its live bars through a missed quote; others start over.
        if (period == Period::five) {
            const auto held = intervals.find(period);
            return held != intervals.end() ? held->second.retainingTail(candles) : candles;
        }
        // With no quote held, the next one has no predecessor, and `openingBar` cannot record a
        // first trade from it.
        latestQuote.reset();
        intervals.clear();
        supplementedIntervals.clear();
        return candles;
    }

    // Taken before the update, since `openingBar` needs both quotes. A quote older than the held
    // one is ignored and the held one is drawn again; an equal stamp replaces it.
    const std::optional<Quote> previous = latestQuote;
    if (!latestQuote || !(quote->stamp < latestQuote->stamp))
        latestQuote = quote;
    const Quote q = *latestQuote;
    if (period == Period::day || period == Period::week)
        return LiveCandles::merge(candles, q, instrument, period);

    const QString s = q.chartStamp();
    // A download that no longer needs repair replaces the rebuilt bar, and the tail built on it.
    if (minutes && !MinuteCandleRepair::needsSupplement(candles, s, period) && supplementedIntervals.erase(period) > 0)
        intervals.erase(period);
    const auto held = intervals.find(period);
    // A copy: `draw` stores it after merging, so the paths below that return without drawing leave
    // the held tail as it was.
    LiveMinuteTail tail = held != intervals.end() ? held->second : LiveMinuteTail{};
    const auto draw = [&](QList<Candle> x) {
        // The end of the download as it came, not of the list passed in, so a rebuilt or opening
        // bar lands in the tail too.
        const std::optional<QString> primaryEnd =
            candles.isEmpty() ? std::nullopt : std::optional<QString>(candles.last().time);
        QList<Candle> result = tail.merge(std::move(x), q, instrument, period, primaryEnd);
        intervals[period] = tail;
        return result;
    };
    if (!minutes)
        return draw(candles);

    QList<Candle> repaired = MinuteCandleRepair::reconcile(candles, *minutes, period, q);
    // `reconcile` returns its input unless it rebuilt a bar, so a difference means a repair. The
    // mark lets a later complete download discard the tail.
    if (repaired != candles)
        supplementedIntervals.insert(period);
    // For a quote at 10:02:30 this is 10:05:00. A list that already ends there takes the quote
    // through `draw`.
    const auto e = MinuteCandleRepair::end(s, period);
    const auto repairedEnd = repaired.isEmpty() ? std::nullopt : std::optional<QString>(repaired.constLast().time);
    if (repairedEnd == e)
        return draw(std::move(repaired));
    QList<Candle> combined = tail.retainingTail(repaired);
    if (!e)
        return combined;
    // The download may still lag while the tail holds this bucket's bar from an earlier quote.
    if (!combined.isEmpty() && combined.constLast().time == *e)
        return draw(std::move(combined));
    // Until a bar comes back, the chart stays on the bar before. Once drawn, the new bar is in the
    // tail, and later quotes take the branch above.
    if (const auto bar = openingBar(combined, previous, q, s, *e, period)) {
        combined.append(*bar);
        return draw(std::move(combined));
    }
    return combined;
}

// The first trade after a five-minute boundary is remembered, and its bar is drawn once a
// later quote confirms trading in the new bucket, before the service has the bar.
std::optional<Candle> LiveCandleState::openingBar(const QList<Candle> &combined, const std::optional<Quote> &previous,
                                                  const Quote &quote, const QString &stamp, const QString &end,
                                                  Period period)
{
    if (openingTrade && openingTrade->end == end) {
        // A first trade at 100 waits for a later quote at another price. With 101 next, the bar
        // opens at 100, has high 101, low 100 and close 101, and its volume is 0.
        if (!(openingTrade->stamp < stamp) || quote.last == openingTrade->price)
            return std::nullopt;
        supplementedIntervals.insert(period);
        const double price = openingTrade->price;
        return Candle{end,
                      price,
                      std::max(price, quote.last),
                      std::min(price, quote.last),
                      quote.last,
                      0,
                      combined.isEmpty() ? std::nullopt : combined.last().sourceSymbol};
    }
    openingTrade.reset();

    if (!previous || combined.isEmpty())
        return std::nullopt;
    const QString &newest = combined.last().time;
    // The quote before must belong to the newest bar; otherwise this one is not known to be the
    // first in its bucket.
    if (MinuteCandleRepair::end(previous->chartStamp(), period) != newest)
        return std::nullopt;
    const auto p = FixedDate::parseStamp(previous->chartStamp(), FixedDate::shanghai());
    const auto c = FixedDate::parseStamp(stamp, FixedDate::shanghai());
    const auto b = FixedDate::parseStamp(end, FixedDate::shanghai());
    const auto l = FixedDate::parseStamp(newest, FixedDate::shanghai());
    if (!p || !c || !b || !l)
        return std::nullopt;
    // With the newest bar ending 10:05:00, quotes at 10:04:58 and 10:05:02 qualify if the volume
    // grew between them, which shows a trade and not a repeated price. After a break the two ends
    // are not 300 s apart, and nothing is recorded.
    if (l->secsTo(*b) == 300 && *c > *l && p->secsTo(*c) <= 5 && quote.volume > previous->volume)
        openingTrade = OpeningTrade{end, stamp, quote.last};
    return std::nullopt;
}
