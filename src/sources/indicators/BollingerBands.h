#pragma once

#include <QList>
#include <optional>

// The three Bollinger lists, each with one entry per candle.
struct BollingerBands
{
    QList<std::optional<double>> middle;
    QList<std::optional<double>> upper;
    QList<std::optional<double>> lower;

    bool operator==(const BollingerBands &) const = default;
};
