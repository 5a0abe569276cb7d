/*
 * Starts a tile's chart over, then repeats a pass of deciding, loading if due, and waiting, until
 * the token is cancelled.
 */
#include "views/monitor/CompactTileLoop.h"

#include "stores/market/MarketStore.h"
#include "stores/monitor/ComparisonChartStore.h"
#include "views/panel/ComparisonReloadLoop.h"

#include <chrono>

namespace CompactTileLoop {

// The store and the chart are held by reference across suspensions and must outlive the task; the
// services and the token are kept by value.
QCoro::Task<void> run(MarketStore &store, ComparisonChartStore &chart, bool intraday, MarketServices services,
                      CancelToken token)
{
    using ComparisonReloadLoop::Step;
    const QString symbol = chart.instrument().symbol;
    try {
        chart.invalidate();
        chart.setPeriod(Period::day);
        chart.setIntradayMode(intraday);
        // The earliest possible time makes the first full load due at once.
        SteadyTime nextFullLoad = SteadyTime::min();
        while (!token.isCancelled()) {
            const QDateTime started = services.clock();
            const SteadyTime startedSteady = services.steadyClock();
            if (store.canLoadCharts()
                && ComparisonReloadLoop::nextStep(intraday, chart.candles().isEmpty(), startedSteady, nextFullLoad)
                    == Step::fullLoad) {
                co_await chart.load(store.quoteOf(symbol), store.stockAdjustmentMode(), token);
                token.throwIfCancelled();
                // The quote is read again because it may have changed during the load.
                chart.apply(store.quoteOf(symbol));
                // Counted from the end of the load: one that takes 5 s makes the next due 35 s
                // after its start.
                nextFullLoad = services.steadyClock() + std::chrono::seconds(30);
            }
            co_await ComparisonReloadLoop::waitForNextPass(services, started, startedSteady, token);
        }
    } catch (const Cancelled &) {
    }
}

} // namespace CompactTileLoop
