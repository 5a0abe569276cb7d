/*
 * Connects one callback to a fixed list of store signals, with `context` as the receiver so that
 * Qt drops the connections when it is destroyed. The callback is not run here, so the caller does
 * the first refresh, and it must bear repeats when one update emits several signals.
 */
#include "views/market/SelectedQuoteSignals.h"

#include "stores/market/MarketStore.h"

void followSelectedQuote(MarketStore &store, QObject *context, const std::function<void()> &refresh)
{
    for (const auto signal :
         {&MarketStore::selectedInstrumentChanged, &MarketStore::benchmarkSymbolsChanged, &MarketStore::quotesChanged,
          &MarketStore::failedSymbolsChanged, &MarketStore::changeBasisChanged,
          &MarketStore::changeReferencesChanged, &MarketStore::overseasCacheChanged,
          &MarketStore::overseasDayChanged, &MarketStore::supplementalLimitsChanged})
        QObject::connect(&store, signal, context, refresh);
}
