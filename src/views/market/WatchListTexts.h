#pragma once

#include "market/quotes/Quote.h"

#include <QString>
#include <optional>

class MarketStore;

// The texts of the watch-list column that depend on state.
namespace WatchListTexts {

// What an empty list says: whether there are no favourites at all or none that match.
QString emptyMessage(bool anyFavorite);
// The empty list offers "清除筛选" only when a filter text or a narrower tab hides rows.
bool offersClearFilter(const QString &search, const QString &market);
QString sortMenuTitle(bool sortByChange);
// "更新失败" for a symbol the last refresh did not return, else the store's change text.
QString rowChange(const MarketStore &store, const QString &symbol, const std::optional<Quote> &quote);

} // namespace WatchListTexts
