#pragma once

#include <QString>
#include <optional>

// One K-line bar. `time` is the end of the bar's interval as the source writes it:
// a date for day and week bars, a date and time for minute bars.
struct Candle
{
    QString time;
    double open = 0;
    double high = 0;
    double low = 0;
    double close = 0;
    double volume = 0;
    // The delivery contract the bar came from, set when older contracts are stitched in.
    std::optional<QString> sourceSymbol;

    // Time first, then "|" and the contract, so bars of two contracts never collide.
    QString id() const { return sourceSymbol ? time + u'|' + *sourceSymbol : time; }

    bool operator==(const Candle &) const = default;
};
