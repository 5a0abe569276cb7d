#pragma once

#include "market/quotes/PriceLimits.h"
#include "market/series/Candle.h"
#include "sources/adjustment/StockAdjustmentMode.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

// A stock's price-adjustment factors, sorted by day; an empty table leaves prices as they are.
struct StockAdjustment
{
    // From `day` on, a raw price p shows as p / divisor + offset.
    struct Factor
    {
        QString day;
        double divisor = 1;
        double offset = 0;

        bool operator==(const Factor &) const = default;
    };

    QList<Factor> factors;

    // An A-share or US factor file. MarketError "股票复权因子格式异常", "股票复权因子无效",
    // "美股复权现金因子无效" or "股票复权因子日期冲突"; JsonDecodeError for a body that is no JSON.
    static StockAdjustment parse(QStringView text, bool usStock, StockAdjustmentMode mode);
    // A Hong Kong factor file. MarketError "港股复权因子格式异常", "港股复权因子无效" or
    // "港股复权现金因子无效"; JsonDecodeError for a body that is no JSON.
    static StockAdjustment parseHK(QStringView text, StockAdjustmentMode mode);

    // The backward table of a forward one: the earliest period shows raw prices.
    StockAdjustment backwardFromForward() const;

    // Same length and order; volumes stay raw.
    QList<Candle> apply(QList<Candle> candles) const;
    // The limits of the day of `stamp` in adjusted prices; absent stays absent.
    std::optional<PriceLimits> limits(const std::optional<PriceLimits> &limits, const QString &stamp) const;

    bool operator==(const StockAdjustment &) const = default;

private:
    // The latest factor not after the stamp's day; the first one for days before all of them.
    Factor factor(QStringView stamp) const;
    // Where that factor stands in a table that is not empty.
    qsizetype position(QStringView stamp) const;
};
