/*
 * Adds, removes and reorders favorites. A favorite lives in up to three places: the set
 * m_favorites, the sequence m_favoriteOrder and the symbol lists of the groups, and removal has to
 * clear them all. Each change is made on a copy, handed to the setter so that it is signalled, and
 * then saved.
 */
#include "stores/market/MarketStore.h"

#include "stores/market/WatchlistOrder.h"

#include <algorithm>

void MarketStore::toggle(const QString &symbol, bool keepingSelection)
{
    const ChangeBatch batch(m_changes);
    if (m_favorites.contains(symbol)) {
        QSet<QString> favorites = m_favorites;
        favorites.remove(symbol);
        setFavorites(favorites);
        QStringList order = m_favoriteOrder;
        order.removeAll(symbol);
        setFavoriteOrder(order);
        QList<WatchlistGroup> groups = m_groups;
        for (WatchlistGroup &group : groups)
            group.symbols.removeAll(symbol);
        setGroups(groups);
        // Runs after the removal, because preferredFavorite() reads the order and would otherwise
        // be able to pick the symbol just removed.
        if (m_selected == symbol && !keepingSelection)
            setSelected(preferredFavorite());
    } else {
        QSet<QString> favorites = m_favorites;
        favorites.insert(symbol);
        setFavorites(favorites);
        // The order may already hold the symbol, and a second entry would list it twice.
        if (!m_favoriteOrder.contains(symbol))
            setFavoriteOrder(m_favoriteOrder + QStringList{symbol});
        if (m_selected.isEmpty())
            setSelected(symbol);
    }
    save();
}

// The instrument is adopted before its symbol is toggled, as the toggle may select that symbol.
void MarketStore::toggle(const Instrument &instrument, bool keepingSelection)
{
    const ChangeBatch batch(m_changes);
    adopt(instrument);
    toggle(instrument.symbol, keepingSelection);
}

void MarketStore::moveFavorite(const QString &source, const QString &target, const QStringList &visible, bool after)
{
    const ChangeBatch batch(m_changes);
    const QSet<QString> shown(visible.cbegin(), visible.cend());
    const auto group = std::find_if(m_groups.cbegin(), m_groups.cend(),
                                    [&](const WatchlistGroup &g) { return g.id == m_sidebarGroupID; });
    // Within a sidebar group only that group's own order changes; if no group has the sidebar's
    // ID, the overall order does.
    if (group != m_groups.cend()) {
        QList<WatchlistGroup> groups = m_groups;
        // The iterator points into m_groups, so its offset is used to reach the same group in the
        // copy.
        WatchlistGroup &moved = groups[group - m_groups.cbegin()];
        moved.symbols = WatchlistOrder::move(moved.symbols, source, target, shown, after);
        setGroups(groups);
    } else {
        setFavoriteOrder(WatchlistOrder::move(m_favoriteOrder, source, target, shown, after));
    }
    save();
}

// Takes the first future among the ordered favorites, else the first favorite of any kind, else an
// empty string, which means no selection.
QString MarketStore::preferredFavorite() const
{
    for (const Instrument &instrument : orderedFavorites())
        if (instrument.future())
            return instrument.symbol;
    return m_favoriteOrder.isEmpty() ? QString() : m_favoriteOrder.first();
}
