/*
 * Adapts the market store to the Favorites interface: reads and toggles are forwarded, and the
 * store's change signal is re-emitted as this object's own. The store is held by reference and
 * must outlive it.
 */
#include "views/instrument/MarketFavorites.h"

#include "stores/market/MarketStore.h"

MarketFavorites::MarketFavorites(MarketStore &store, QObject *parent) : Favorites(parent), m_store(store)
{
    connect(&store, &MarketStore::favoritesChanged, this, &Favorites::favoritesChanged);
}

QSet<QString> MarketFavorites::favorites() const
{
    return m_store.favorites();
}

void MarketFavorites::toggle(const Instrument &instrument, bool keepingSelection)
{
    m_store.toggle(instrument, keepingSelection);
}
