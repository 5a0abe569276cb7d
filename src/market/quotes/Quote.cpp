/*
 * Chooses the chart stamp by symbol prefix: only gb_ symbols are converted.
 */
#include "market/quotes/Quote.h"

#include "market/instruments/USIndices.h"

QString Quote::chartStamp() const
{
    return symbol.startsWith(u"gb_") ? USIndices::chartStamp(stamp) : stamp;
}
