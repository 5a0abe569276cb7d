#pragma once

#include "market/instruments/Instrument.h"
#include "market/quotes/Quote.h"

#include <QColor>
#include <QList>
#include <QString>
#include <optional>

class MarketStore;

// What the order-book column shows for the selected instrument, as texts. The market decides
// the class: futures get their best levels and contract statistics, A-shares and ETFs five
// levels per side, indices and foreign stocks the price rows alone.
namespace OrderBook {

enum class Kind { domesticFuture, overseasFuture, hkStock, usStock, index, fiveLevel };

// Without an instrument: the five-level class.
Kind kindOf(const std::optional<Instrument> &instrument);
QString title(Kind kind);
QString unit(Kind kind);

struct LevelRow
{
    // "卖5" … "买5".
    QString side;
    QString price;
    QString volume;
    bool operator==(const LevelRow &) const = default;
};

struct FutureLevel
{
    QString price;
    QString volume;
    bool operator==(const FutureLevel &) const = default;
};

struct Metric
{
    QString label;
    QString value;
    bool operator==(const Metric &) const = default;
};

struct Content
{
    Kind kind = Kind::fiveLevel;
    QString title;
    QString unit;

    // Five-level section: the worst ask first, so the best of both sides meet at the last price.
    QList<LevelRow> asks;
    QString last;
    QColor lastColour;
    bool limitUp = false;
    QList<LevelRow> bids;

    // Futures section: one level a side, with the contract's own figures.
    FutureLevel bestAsk;
    FutureLevel bestBid;
    QString spread;
    QString interest;
    QString volume;

    QList<Metric> metrics;
    // The overseas future's reference day, under its reference price.
    std::optional<QString> referenceLine;
    // A future whose change reference is missing, such as "暂无昨收数据".
    std::optional<QString> note;
};

Content content(const MarketStore &store);

// Best ask minus best bid at `decimals`, or "—" for a missing, non-positive or crossed side.
QString spreadText(const std::optional<Quote> &quote, int decimals);

} // namespace OrderBook
