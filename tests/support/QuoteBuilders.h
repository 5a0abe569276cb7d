#pragma once

#include "market/quotes/Quote.h"

#include <QString>

// Quotes in tests, with only the figures a test reads. Header-only: Quote belongs to the core library.

// `symbol` trading at `last` at `stamp`; nothing else set.
inline Quote quoteAt(const QString &symbol, const QString &stamp, double last)
{
    Quote q;
    q.symbol = symbol;
    q.last = last;
    q.stamp = stamp;
    return q;
}

// The same with the session's open, high, low and volume.
inline Quote quoteAt(const QString &symbol, const QString &stamp, double last, double open, double high, double low,
                     double volume)
{
    Quote q = quoteAt(symbol, stamp, last);
    q.open = open;
    q.high = high;
    q.low = low;
    q.volume = volume;
    return q;
}
