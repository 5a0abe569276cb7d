/*
 * Picks a quote's chart time, with USIndices::chartStamp handling gb_ symbols.
 */
#include "model/Quote.h"

#include "feeds/USIndices.h"

QString Quote::chartStamp() const
{
    return symbol.startsWith(u"gb_") ? USIndices::chartStamp(stamp) : stamp;
}
