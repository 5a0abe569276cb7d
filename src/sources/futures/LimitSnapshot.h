#pragma once

#include "market/quotes/PriceLimits.h"
#include "market/quotes/Quote.h"

#include <QDateTime>
#include <QString>
#include <optional>

// The day's limit prices of one futures contract as the limit-snapshot service gave
// them, tied to the quote they were fetched for.
struct LimitSnapshot
{
    // The `limitQuoteID` of the quote the snapshot was fetched for.
    QString quoteID;
    PriceLimits limits;
    // The service's own time stamp of the answer.
    QDateTime sourceTime;
    // The quote's `previous` at the time of the fetch.
    double reference = 0;

    // The quote's stamp as an instant (Beijing time, strict); none when it does not parse.
    static std::optional<QDateTime> timestamp(const Quote &quote);

    // Whether the snapshot belongs to the quote: same contract and reference price, and
    // stamped within 90 s of it on the same Beijing day and in the same session band
    // (before 06:00, 06:00–19:59, from 20:00), so a day snapshot never serves the night.
    bool matches(const Quote &quote) const;

    bool operator==(const LimitSnapshot &) const = default;
};
