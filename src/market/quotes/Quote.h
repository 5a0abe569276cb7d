#pragma once

#include "market/quotes/Level.h"
#include "market/quotes/PriceLimits.h"
#include "market/quotes/USExtendedQuote.h"

#include <QList>
#include <QString>
#include <optional>

// One instrument's real-time snapshot.
struct Quote
{
    QString symbol;
    QString name;
    // 0 or less: no usable price.
    double last = 0;
    double previous = 0;
    double open = 0;
    double high = 0;
    double low = 0;
    double volume = 0;
    std::optional<double> amount = std::nullopt;
    std::optional<double> interest = std::nullopt;
    // "yyyy-MM-dd HH:mm:ss" in Beijing time.
    QString stamp;
    QList<Level> bids;
    QList<Level> asks;
    std::optional<PriceLimits> priceLimits = std::nullopt;
    // The key under which the price-limit service knows this future.
    std::optional<QString> limitQuoteID = std::nullopt;
    std::optional<USExtendedQuote> extended = std::nullopt;

    bool validPrice() const { return last > 0; }

    // The stamp charts use: New York time held at the close for US symbols, else `stamp`.
    QString chartStamp() const;

    bool operator==(const Quote &) const = default;
};
