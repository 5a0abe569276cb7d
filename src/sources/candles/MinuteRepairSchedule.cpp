/*
 * Decides whether one-minute candles should be loaded for a repair: quotes that need none are
 * ruled out first, then the bar's key is compared with that of the last attempt.
 */
#include "sources/candles/MinuteRepairSchedule.h"

#include "sources/candles/MinuteCandleRepair.h"

bool MinuteRepairSchedule::shouldAttempt(const QList<Candle> &source, const Instrument &instrument, Period period,
                                         const std::optional<Quote> &quote, SteadyTime now)
{
    if (!instrument.symbol.startsWith(u"nf_") || !quote || quote->symbol != instrument.symbol)
        return false;
    const QString stamp = quote->chartStamp();
    if (!MinuteCandleRepair::needsSupplement(source, stamp, period))
        return false;
    const auto end = MinuteCandleRepair::end(stamp, period);
    if (!end)
        return false;
    const QString candidate = instrument.symbol + u':' + Periods::rawValue(period) + u':' + *end;

    if (candidate == key) {
        if (now - lastAttempt < std::chrono::seconds(5))
            return false;
        // A flat bar is already there; the same quote would rebuild it the same way.
        if (stamp == lastQuoteStamp && !source.isEmpty() && source.last().time == *end)
            return false;
    }
    // Recorded only for a yes, so refused calls do not push the five seconds back. The attempt
    // counts from here, before the load has run.
    key = candidate;
    lastAttempt = now;
    lastQuoteStamp = stamp;
    return true;
}
