#pragma once

#include "market/instruments/Instrument.h"
#include "market/quotes/USExtendedQuote.h"

#include <QColor>
#include <QString>
#include <optional>

class MarketStore;

// The store's pre- or post-market quote of the instrument, whatever its session; none
// without a quote or when the quote carries none.
std::optional<USExtendedQuote> extendedQuote(const MarketStore &store, const Instrument &instrument);

// What a quote header's extended-hours button shows for an instrument.
struct USExtendedBadge
{
    // Only US stocks have one.
    bool visible = false;
    QString text;
    QColor colour;
    QString toolTip;

    static USExtendedBadge of(const Instrument &instrument, const std::optional<USExtendedQuote> &quote);

    bool operator==(const USExtendedBadge &) const = default;
};
