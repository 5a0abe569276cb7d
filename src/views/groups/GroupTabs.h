#pragma once

#include "stores/market/WatchlistGroup.h"

#include <QList>
#include <QString>
#include <optional>

class MarketStore;

// The group switcher without its widgets: the tab list, stepping, the search's matches and
// the sizes that follow from the number of tabs.
namespace GroupTabs {

// All favourites first (id "", "全部自选", the favourite order), then the user's groups.
QList<WatchlistGroup> of(const MarketStore &store);

// The id `delta` tabs away from the selected one, wrapping around; a selection naming no tab
// counts as the first tab.
QString stepped(const QList<WatchlistGroup> &tabs, const QString &selection, int delta);

// The tabs whose name contains the query, ignoring case, in tab order; all for an empty query.
QList<WatchlistGroup> matches(const QList<WatchlistGroup> &tabs, const QString &query);

// The stacked grid's visible height: two tabs a row, at most three rows of 32.
int compactGridHeight(qsizetype tabCount);

// How wide the fitted strip may grow: its measured row, 160 before the first measurement,
// never more than 320.
int stripWidthLimit(std::optional<int> measuredRow);

// "3 个品种".
QString countText(qsizetype symbols);

} // namespace GroupTabs
