/*
 * Drives the popup's intraday chart. `run` loads and merges data into the chart store, and `body`,
 * `failureText` and `chartInputs` turn that store's state into what is shown.
 */
#include "views/menubar/MenuBarIntraday.h"

#include "stores/market/MarketStore.h"
#include "stores/monitor/ComparisonChartStore.h"
#include "views/panel/ComparisonReloadLoop.h"

namespace MenuBarIntraday {

MonitorChartPreference preference()
{
    // The default period, "日 K".
    MonitorChartPreference preference;
    preference.intraday = true;
    return preference;
}

Body body(const ComparisonChartStore &chart)
{
    if (chart.intraday())
        return Body::chart;
    return chart.error() ? Body::failure : Body::placeholder;
}

QString failureText()
{
    return QStringLiteral("分时更新失败，正在重试");
}

TodayIntradayInputs chartInputs(const MarketStore &store, const ComparisonChartStore &chart)
{
    const Instrument &instrument = chart.instrument();
    // Before the first load the series is empty, so callers need no special case.
    return {chart.intraday().value_or(IntradaySeries{}), store.referencePrice(store.quoteOf(instrument.symbol)),
            instrument};
}

QString key(const MarketStore &store)
{
    return QString::number(store.connectionGeneration()) + u':' + QString::number(store.monitorRefresh());
}

// The coroutine keeps references to `store` and `chart` across its waits, so both must outlive it;
// services and token are its own copies.
QCoro::Task<void> run(MarketStore &store, ComparisonChartStore &chart, MarketServices services, CancelToken token)
{
    const QString symbol = chart.instrument().symbol;
    try {
        chart.invalidate();
        while (!token.isCancelled()) {
            // Both clocks are read before the load, so the wait can count the time the load took.
            const QDateTime started = services.clock();
            const SteadyTime startedSteady = services.steadyClock();
            if (store.canLoadCharts()) {
                // The intraday load takes no adjustment.
                co_await chart.load(store.quoteOf(symbol), StockAdjustmentMode::forward, token);
                // A cancel during the load ends the loop here, before the chart is touched again.
                token.throwIfCancelled();
            }
            // The quote is fetched anew, as it may have changed while the load was awaited.
            chart.apply(store.quoteOf(symbol));
            co_await ComparisonReloadLoop::waitForNextPass(services, started, startedSteady, token);
        }
    } catch (const Cancelled &) {
    }
}

} // namespace MenuBarIntraday
