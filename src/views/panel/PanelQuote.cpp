/*
 * Returns a copy of the store's quote for a symbol, or nullopt without one.
 */
#include "views/panel/PanelQuote.h"

#include "stores/market/MarketStore.h"

std::optional<Quote> panelQuote(const MarketStore &store, const QString &symbol)
{
    const auto found = store.quotes().constFind(symbol);
    return found == store.quotes().cend() ? std::nullopt : std::optional(*found);
}
