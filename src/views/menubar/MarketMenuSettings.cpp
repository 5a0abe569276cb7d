/*
 * Mirrors three store settings into an object with Qt properties. Each field is read once at
 * construction and then tied by `follow` to its own store signal, so data flows one way, from
 * store to mirror.
 */
#include "views/menubar/MarketMenuSettings.h"

#include "stores/market/MarketStore.h"

namespace {

// The store signals every assignment, equal values too: only a change reaches the mirror.
template <typename T, typename Read>
void follow(MarketStore &store, void (MarketStore::*storeChanged)(), MarketMenuSettings *mirror, T &field,
            Read read, void (MarketMenuSettings::*changed)())
{
    // The lambda keeps a reference to `field` after `follow` returns, so the field must belong to
    // `mirror`, whose destruction ends the connection.
    QObject::connect(&store, storeChanged, mirror, [&store, mirror, &field, read, changed] {
        const T value = (store.*read)();
        if (value == field)
            return;
        // Assigned before the signal, so a slot that reads the property gets the new value.
        field = value;
        emit (mirror->*changed)();
    });
}

} // namespace

MarketMenuSettings::MarketMenuSettings(MarketStore &store, QObject *parent)
    : QObject(parent),
      m_visible(store.menuBarVisible()),
      m_adjustment(store.stockAdjustmentMode()),
      m_basis(store.changeBasis())
{
    follow(store, &MarketStore::menuBarVisibleChanged, this, m_visible, &MarketStore::menuBarVisible,
           &MarketMenuSettings::visibleChanged);
    follow(store, &MarketStore::stockAdjustmentModeChanged, this, m_adjustment, &MarketStore::stockAdjustmentMode,
           &MarketMenuSettings::adjustmentChanged);
    follow(store, &MarketStore::changeBasisChanged, this, m_basis, &MarketStore::changeBasis,
           &MarketMenuSettings::basisChanged);
}
