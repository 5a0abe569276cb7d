/*
 * Picks the watch list's texts from the arguments and the store, keeping nothing between calls.
 */
#include "views/market/WatchListTexts.h"

#include "stores/market/MarketStore.h"
#include "views/market/MarketTabs.h"

namespace WatchListTexts {

QString emptyMessage(bool anyFavorite)
{
    return anyFavorite ? QStringLiteral("没有匹配的自选品种") : QStringLiteral("还没有自选品种");
}

bool offersClearFilter(const QString &search, const QString &market)
{
    // Either condition is enough: an empty search on a narrower tab still offers the reset.
    return !search.isEmpty() || market != MarketTabs::everything();
}

QString sortMenuTitle(bool sortByChange)
{
    return sortByChange ? QStringLiteral("涨跌幅 ↓") : QStringLiteral("自定义排序 ↕");
}

QString rowChange(const MarketStore &store, const QString &symbol, const std::optional<Quote> &quote)
{
    // The failure wins over the quote, so a symbol listed as failed shows no change text even when
    // a quote is passed in.
    return store.failedSymbols().contains(symbol) ? QStringLiteral("更新失败") : store.changeText(quote);
}

} // namespace WatchListTexts
