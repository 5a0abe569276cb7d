/*
 * Awaits each step before starting the next; cancellation ends the run quietly, without counting
 * up.
 */
#include "views/shell/RefreshCommand.h"

#include "stores/market/MarketStore.h"

QCoro::Task<void> refreshEverything(MarketStore &store, CancelToken token)
{
    try {
        co_await store.refresh(token);
        // Once the token has fired the store may be gone, so it is not touched again.
        token.throwIfCancelled();
        co_await store.loadChart(token);
        token.throwIfCancelled();
        store.setMonitorRefresh(store.monitorRefresh() + 1);
    } catch (const Cancelled &) {
    }
}
