#pragma once

#include "market/series/Candle.h"

#include <QList>
#include <optional>

// A measured span of candles, both ends included.
struct CandleRangeResult
{
    Candle first;
    Candle last;
    qsizetype count = 0;
    // Some candle of the span comes from another contract than `first`.
    bool crossesContracts = false;

    // None across contracts or without positive finite closes at both ends.
    std::optional<double> percent() const;

    // None when either index lies outside `candles`; the order of the two does not matter.
    static std::optional<CandleRangeResult> make(const QList<Candle> &candles, qsizetype from, qsizetype to);

    bool operator==(const CandleRangeResult &) const = default;
};
