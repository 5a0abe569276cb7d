/*
 * Decides whether fetched limit prices still apply to a quote. Each test in matches can only rule
 * the pair out, and a quote without an id or a readable stamp never matches.
 */
#include "sources/futures/LimitSnapshot.h"

#include "platform/FixedDate.h"

#include <cstdlib>

namespace {

constexpr qint64 matchWindowMs = 90'000;

int sessionBand(const QDateTime &beijing)
{
    const int hour = beijing.time().hour();
    if (hour < 6)
        return 0;
    return hour < 20 ? 1 : 2;
}

} // namespace

std::optional<QDateTime> LimitSnapshot::timestamp(const Quote &quote)
{
    return FixedDate::parseStamp(quote.stamp, FixedDate::shanghai());
}

bool LimitSnapshot::matches(const Quote &quote) const
{
    if (!quote.limitQuoteID || *quote.limitQuoteID != quoteID)
        return false;
    if (quote.previous != reference)
        return false;
    const auto stamped = timestamp(quote);
    if (!stamped || !sourceTime.isValid())
        return false;
    // The limit is exclusive and works in both directions: 89,999 ms apart passes, 90,000 does
    // not.
    if (std::llabs(stamped->msecsTo(sourceTime)) >= matchWindowMs)
        return false;
    const QDateTime quoteTime = stamped->toTimeZone(FixedDate::shanghai());
    const QDateTime snapshotTime = sourceTime.toTimeZone(FixedDate::shanghai());
    // Closeness alone is not enough: 19:59:30 and 20:00:10 are 40 s apart but lie in different
    // bands.
    return quoteTime.date() == snapshotTime.date() && sessionBand(quoteTime) == sessionBand(snapshotTime);
}
