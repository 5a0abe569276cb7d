/*
 * Sets the symbol before showing the ticker, so it appears with the right one.
 */
#include "views/market/MenuBarPin.h"

#include "stores/market/MarketStore.h"

void pinToMenuBar(MarketStore &store, const QString &symbol)
{
    store.setMenuBarRotates(false);
    store.setMenuBarSymbol(symbol);
    store.setMenuBarVisible(true);
}
