#include "views/menubar/MenuBarIntraday.h"

#include "stores/market/LiveRefreshCadence.h"
#include "stores/market/MarketStore.h"
#include "stores/monitor/ComparisonChartStore.h"

#include <chrono>
#include <cmath>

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
    return {chart.intraday().value_or(IntradaySeries{}), store.referencePrice(store.quoteOf(instrument.symbol)),
            instrument};
}

QString key(const MarketStore &store)
{
    return QString::number(store.connectionGeneration()) + u':' + QString::number(store.monitorRefresh());
}

QCoro::Task<void> run(MarketStore &store, ComparisonChartStore &chart, MarketServices services, CancelToken token)
{
    const QString symbol = chart.instrument().symbol;
    try {
        chart.invalidate();
        while (!token.isCancelled()) {
            const QDateTime started = services.clock();
            const SteadyTime startedSteady = services.steadyClock();
            if (store.canLoadCharts()) {
                // The intraday load takes no adjustment.
                co_await chart.load(store.quoteOf(symbol), StockAdjustmentMode::forward, token);
                token.throwIfCancelled();
            }
            chart.apply(store.quoteOf(symbol));
            const auto elapsed =
                std::chrono::duration_cast<std::chrono::milliseconds>(services.steadyClock() - startedSteady);
            const auto wait = std::chrono::milliseconds(std::llround(LiveRefreshCadence::delay(started, elapsed) * 1000));
            co_await services.sleep(wait, token);
        }
    } catch (const Cancelled &) {
    }
}

} // namespace MenuBarIntraday
