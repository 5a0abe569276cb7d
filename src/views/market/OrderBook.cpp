/*
 * Turns the store's current instrument and quote into the texts and colours of the order book
 * panel. content() first settles the kind, which decides the title, the unit and the block to
 * fill: five levels a side, one level for futures, or neither for foreign stocks and indices. The
 * metrics follow for every kind. The helpers pass a missing quote or level on as an empty
 * optional, so content() also works before the first quote.
 */
#include "views/market/OrderBook.h"

#include "market/theme/FixedPoint.h"
#include "market/theme/Palette.h"
#include "market/theme/PriceFormat.h"
#include "market/theme/QuantityFormat.h"
#include "stores/market/MarketStore.h"

#include <algorithm>

namespace OrderBook {

namespace {

const QString missing = QStringLiteral("—");

bool isFuture(Kind kind)
{
    return kind == Kind::domesticFuture || kind == Kind::overseasFuture;
}

// An empty level of the service comes priced 0; its volume means nothing then.
QString levelVolume(const std::optional<Level> &level)
{
    return level && level->price > 0 ? quantity(level->volume) : missing;
}

QList<LevelRow> levelRows(const QList<Level> &levels, bool sell, int decimals)
{
    QList<LevelRow> rows;
    rows.reserve(levels.size());
    // The label takes the level's own id, not its position, so it stays right when the caller
    // reverses the list.
    for (const Level &level : levels)
        rows.append({(sell ? u'卖' : u'买') + QString::number(level.id), price(level.price, decimals),
                     levelVolume(level)});
    return rows;
}

FutureLevel futureLevel(const std::optional<Level> &level, int decimals)
{
    return {price(level ? std::optional(level->price) : std::nullopt, decimals), levelVolume(level)};
}

std::optional<Level> best(const std::optional<Quote> &quote, bool sell)
{
    if (!quote)
        return std::nullopt;
    const QList<Level> &side = sell ? quote->asks : quote->bids;
    // Relies on each side being listed from its best price outwards.
    return side.isEmpty() ? std::nullopt : std::optional(side.first());
}

std::optional<double> field(const std::optional<Quote> &quote, double Quote::*member)
{
    return quote ? std::optional((*quote).*member) : std::nullopt;
}

} // namespace

// The order of the tests matters: an instrument that answers both overseas() and future() counts
// as an overseas future. Whatever matches none, or no instrument at all, gets the five-level book.
Kind kindOf(const std::optional<Instrument> &instrument)
{
    if (!instrument)
        return Kind::fiveLevel;
    if (instrument->overseas())
        return Kind::overseasFuture;
    if (instrument->future())
        return Kind::domesticFuture;
    if (instrument->hkStock())
        return Kind::hkStock;
    if (instrument->usStock())
        return Kind::usStock;
    if (instrument->isIndex())
        return Kind::index;
    return Kind::fiveLevel;
}

QString title(Kind kind)
{
    // Without a default case, the compiler can warn when a new kind is not handled.
    switch (kind) {
    case Kind::domesticFuture:
    case Kind::overseasFuture: return QStringLiteral("合约盘口");
    case Kind::hkStock:
    case Kind::usStock: return QStringLiteral("海外股票数据");
    case Kind::index: return QStringLiteral("指数数据");
    case Kind::fiveLevel: break;
    }
    return QStringLiteral("五档盘口");
}

QString unit(Kind kind)
{
    switch (kind) {
    case Kind::domesticFuture:
    case Kind::overseasFuture: return QStringLiteral("一档 · 手");
    case Kind::hkStock: return QStringLiteral("港元 · 股");
    case Kind::usStock: return QStringLiteral("美元 · 股");
    case Kind::index: return QStringLiteral("点");
    case Kind::fiveLevel: break;
    }
    return QStringLiteral("五档 · 股");
}

QString spreadText(const std::optional<Quote> &quote, int decimals)
{
    const auto ask = best(quote, true);
    const auto bid = best(quote, false);
    // A price of 0 marks an empty level, and an ask below the bid would give a negative spread.
    // Equal prices pass and give zero.
    if (!ask || !bid || ask->price <= 0 || bid->price <= 0 || ask->price < bid->price)
        return missing;
    // For example, an ask of 10.02 and a bid of 10.00 give 0.02 with two decimals.
    return fixedPoint(ask->price - bid->price, decimals);
}

Content content(const MarketStore &store)
{
    const auto instrument = store.instrument();
    const auto quote = store.quote();
    // Two decimals apply while no instrument is known.
    const int decimals = instrument ? instrument->priceDecimals() : 2;

    Content c;
    c.kind = kindOf(instrument);
    c.title = title(c.kind);
    c.unit = unit(c.kind);

    if (c.kind == Kind::fiveLevel) {
        if (quote) {
            QList<Level> asks = quote->asks;
            // Asks are shown worst first, so that the best ask stands next to the last price, with
            // the bids below. The copy is reversed because the quote is const.
            std::reverse(asks.begin(), asks.end());
            c.asks = levelRows(asks, true, decimals);
            c.bids = levelRows(quote->bids, false, decimals);
        }
        c.last = price(field(quote, &Quote::last), decimals);
        c.limitUp = store.isLimitUp(quote);
        // At the limit the price is white instead of taking the colour of its move. An unknown
        // change is coloured like no change.
        c.lastColour = c.limitUp ? Palette::white() : Palette::move(store.change(quote).value_or(0));
    } else if (isFuture(c.kind)) {
        c.bestAsk = futureLevel(best(quote, true), decimals);
        c.bestBid = futureLevel(best(quote, false), decimals);
        c.spread = spreadText(quote, decimals);
        c.interest = quantity(quote ? quote->interest : std::nullopt);
        // A zero volume counts as missing for an overseas future, while a domestic one shows the
        // zero.
        const bool noVolume = !quote || (c.kind == Kind::overseasFuture && quote->volume == 0);
        c.volume = noVolume ? missing : quantity(quote->volume);
    }

    c.metrics = {{QStringLiteral("今开"), price(field(quote, &Quote::open), decimals)},
                 {QStringLiteral("最高"), price(field(quote, &Quote::high), decimals)},
                 {QStringLiteral("最低"), price(field(quote, &Quote::low), decimals)}};
    if (c.kind == Kind::overseasFuture) {
        // No basis is passed here, unlike for the other kinds, which ask for the close or
        // settlement by name.
        c.metrics.append({QStringLiteral("国内收盘对比价"), price(store.referencePrice(quote), decimals)});
        c.referenceLine = store.referenceLabel(quote);
    } else {
        c.metrics.append({QStringLiteral("昨收"), price(store.referencePrice(quote, ChangeBasis::close), decimals)});
    }
    if (c.kind == Kind::domesticFuture)
        c.metrics.append(
            {QStringLiteral("昨结算"), price(store.referencePrice(quote, ChangeBasis::settlement), decimals)});
    // Futures show their volume in the block above, so only the other kinds get it here, with the
    // turnover.
    if (!isFuture(c.kind)) {
        c.metrics.append({QStringLiteral("成交量"), quantity(field(quote, &Quote::volume))});
        c.metrics.append({QStringLiteral("成交额"), quantity(quote ? quote->amount : std::nullopt)});
    } else if (!store.referencePrice(quote)) {
        // Only a future without a reference price gets the note, which names what is lacking.
        c.note = QStringLiteral("暂无") + store.referenceLabel(quote) + QStringLiteral("数据");
    }
    return c;
}

} // namespace OrderBook
