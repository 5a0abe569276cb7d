#include "views/menubar/MarketMenuSettings.h"

#include "stores/market/MarketStore.h"

MarketMenuSettings::MarketMenuSettings(MarketStore &store, QObject *parent)
    : QObject(parent), m_visible(store.menuBarVisible())
{
    // The store signals every assignment, equal values too.
    connect(&store, &MarketStore::menuBarVisibleChanged, this, [this, &store] {
        if (store.menuBarVisible() == m_visible)
            return;
        m_visible = store.menuBarVisible();
        emit visibleChanged();
    });
}
