/*
 * Derives the switcher's tabs from the store and computes steps, matches and sizes from them,
 * without keeping any state.
 */
#include "views/groups/GroupTabs.h"

#include "stores/market/MarketStore.h"

#include <algorithm>

namespace GroupTabs {

namespace {

constexpr int tabHeight = 32;
constexpr int unmeasuredStripWidth = 160;
constexpr int widestStrip = 320;

} // namespace

QList<WatchlistGroup> of(const MarketStore &store)
{
    QList<WatchlistGroup> tabs{{QString(), store.groupName(QString()), store.favoriteOrder()}};
    tabs.append(store.groups());
    return tabs;
}

QString stepped(const QList<WatchlistGroup> &tabs, const QString &selection, int delta)
{
    // Also keeps the modulo below from dividing by zero.
    if (tabs.isEmpty())
        return selection;
    const auto found = std::find_if(tabs.cbegin(), tabs.cend(), [&](const WatchlistGroup &tab) { return tab.id == selection; });
    const qsizetype count = tabs.size();
    const qsizetype current = found == tabs.cend() ? 0 : found - tabs.cbegin();
    // % keeps the sign of a negative step, so the count is added before a second %: from the first
    // of three tabs, -1 gives -1, then 2, the last tab.
    return tabs[((current + delta) % count + count) % count].id;
}

QList<WatchlistGroup> matches(const QList<WatchlistGroup> &tabs, const QString &query)
{
    if (query.isEmpty())
        return tabs;
    QList<WatchlistGroup> found;
    std::copy_if(tabs.cbegin(), tabs.cend(), std::back_inserter(found),
                 [&](const WatchlistGroup &tab) { return tab.name.contains(query, Qt::CaseInsensitive); });
    return found;
}

int compactGridHeight(qsizetype tabCount)
{
    // Rounds up, so an odd last tab has a row: five tabs need three rows, 96 high, and seven need
    // four but still show 96.
    const qsizetype rows = (tabCount + 1) / 2;
    return int(std::min<qsizetype>(rows, 3)) * tabHeight;
}

int stripWidthLimit(std::optional<int> measuredRow)
{
    return std::min(measuredRow.value_or(unmeasuredStripWidth), widestStrip);
}

QString countText(qsizetype symbols)
{
    return QString::number(symbols) + QStringLiteral(" 个品种");
}

} // namespace GroupTabs
