/*
 * Runs the passes that keep a chart store current. Each pass of run() picks a full load or a
 * newest-bar refresh, applies the latest quote and waits for the next. Deadlines and elapsed time
 * use the steady clock, so wall-clock changes do not shift them; the wall time is passed only to
 * the cadence.
 */
#include "views/panel/ComparisonReloadLoop.h"

#include "stores/market/LiveRefreshCadence.h"
#include "stores/market/MarketStore.h"
#include "stores/monitor/ComparisonChartStore.h"

#include <chrono>
#include <cmath>

namespace ComparisonReloadLoop {

namespace {

constexpr std::chrono::seconds fullLoadEvery{30};

std::chrono::milliseconds milliseconds(double seconds)
{
    // Rounds to the nearest millisecond: 0.9996 s becomes 1000 ms, where truncating would give
    // 999.
    return std::chrono::milliseconds(std::llround(seconds * 1000));
}

} // namespace

QString key(const MarketStore &store, const ComparisonChartStore &chart)
{
    QString key = chart.identity() + QString::number(store.monitorRefresh())
        + QString::number(store.connectionGeneration());
    // Added only for candles that are adjusted, so changing the setting leaves the key of other
    // charts as it was.
    if (!chart.intradayMode() && chart.instrument().usesStockAdjustment())
        key += StockAdjustmentModes::rawValue(store.stockAdjustmentMode());
    return key;
}

Step nextStep(bool intradayMode, bool candlesEmpty, SteadyTime now, SteadyTime nextFullLoad)
{
    // With the next full load due at 130 s, a pass at 129 s refreshes the newest bar and one at
    // 130 s loads in full.
    return intradayMode || candlesEmpty || now >= nextFullLoad ? Step::fullLoad : Step::refreshNewest;
}

QCoro::Task<void> waitForNextPass(const MarketServices &services, QDateTime started, SteadyTime startedSteady,
                                  CancelToken token)
{
    // Covers the time the pass itself took, so the delay can allow for it.
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(services.steadyClock() - startedSteady);
    co_await services.sleep(milliseconds(LiveRefreshCadence::delay(started, elapsed)), token);
}

// The services and the token are copied into the coroutine; the stores are references and must
// outlive it.
QCoro::Task<void> run(MarketStore &store, ComparisonChartStore &chart, MarketServices services, CancelToken token)
{
    const QString symbol = chart.instrument().symbol;
    try {
        chart.prepareForReload(store.stockAdjustmentMode());
        // The earliest possible time makes the first load a full one, even if the chart already
        // holds candles.
        SteadyTime nextFullLoad = SteadyTime::min();
        while (!token.isCancelled()) {
            const QDateTime started = services.clock();
            const SteadyTime startedSteady = services.steadyClock();
            if (store.canLoadCharts()) {
                const Step step = nextStep(chart.intradayMode(), chart.candles().isEmpty(), services.steadyClock(),
                                           nextFullLoad);
                if (step == Step::fullLoad) {
                    co_await chart.load(store.quoteOf(symbol), store.stockAdjustmentMode(), token);
                    // Cancellation during the wait ends the loop here, before the deadline moves
                    // or the chart gets another quote.
                    token.throwIfCancelled();
                    // Counted from the end of the load, so a slow one does not bring the next
                    // forward.
                    nextFullLoad = services.steadyClock() + fullLoadEvery;
                } else {
                    co_await chart.refreshMinuteCandle(store.quoteOf(symbol), token);
                    token.throwIfCancelled();
                }
                // Looked up again, since the quote may have changed while the load was suspended.
                chart.apply(store.quoteOf(symbol));
            }
            co_await waitForNextPass(services, started, startedSteady, token);
        }
    } catch (const Cancelled &) {
    }
}

} // namespace ComparisonReloadLoop
