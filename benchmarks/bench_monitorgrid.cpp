/*
 * Times one quote tick across a monitor page of twelve candle panels. Stub services answer
 * histories at once and park the panels' periodic loops until cancellation, so neither network nor
 * timers disturb the run. After the panels have loaded and are confirmed to show candles, each
 * iteration puts a new quote table into the shared store and renders the panels one after another
 * into an image.
 */
#include "QtBenchmarkMain.h"
#include "NoCatalog.h"
#include "QuoteBuilders.h"
#include "platform/Continuation.h"
#include "platform/SettingsStore.h"
#include "sources/catalog/SharedCatalogClient.h"
#include "stores/catalog/CatalogStore.h"
#include "stores/contracts/MainContractsStore.h"
#include "stores/market/MarketStore.h"
#include "views/charts/ChartPeriodCommand.h"
#include "views/charts/ui/CandleChart.h"
#include "views/monitor/MonitorGrid.h"
#include "views/panel/ui/ComparisonPanel.h"

#include <QApplication>
#include <QImage>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>

namespace {

constexpr int panels = 12;

QCoro::Task<ContractHistoryData> daysOf(Instrument instrument)
{
    ContractHistoryData data;
    for (int i = 0; i < 240; ++i) {
        // The symbols used here have eight characters and 8 % 3 = 2, so the panels share one
        // curve: it starts at 102 and stays between 96 and 108.
        const double close = 100 + std::sin(i / 9.0) * 6 + (instrument.symbol.size() % 3);
        data.current.append(Candle{QDate(2024, 1, 1).addDays(i).toString(Qt::ISODate), close - 0.5, close + 1.2,
                                   close - 1.4, close, 1000.0 + (i % 17) * 40, std::nullopt});
    }
    co_return data;
}

// Stands in for a sleep that ends only by cancellation. Returning at once instead would let the
// panels' loops spin and add their work to the measurement.
QCoro::Task<void> untilCancelled(CancelToken token)
{
    const auto slot = Continuation<void>::make();
    // The registration is a local of the coroutine, so it lives across the await below and the
    // callback stays in place while the task is suspended.
    const auto registration = token.onCancel([slot] { slot->cancel(); });
    co_await *slot;
}

// Histories answer at once; the panels' loops then wait until they go.
MarketServices services()
{
    MarketServices s;
    s.history = [](Instrument instrument, Period, StockAdjustmentMode, CancelToken) { return daysOf(instrument); };
    s.sleep = [](std::chrono::milliseconds, CancelToken token) { return untilCancelled(std::move(token)); };
    return s;
}

QCoro::Task<MarketStore::QuoteTable> noQuotes(QStringList, CancelToken)
{
    co_return MarketStore::QuoteTable();
}

// Twelve day-candle panels at their grid size in the monitor's default 1440 × 900 window, all
// drawn after one quote tick.
void panelAfterQuoteTick(benchmark::State &state)
{
    const auto preferences = SettingsStore::inMemory();
    MarketStore store(*preferences, noQuotes, services());
    SharedCatalogClient shared{*preferences, QString(), QString(), std::nullopt};
    CatalogStore catalog{*preferences, shared, noCatalog()};
    MainContractsStore mainContracts{*preferences};
    ChartPeriodCommand command;

    // The grid's area: the window less the toolbar, its divider and the footer.
    const auto grid = MonitorGrid::layout(QSizeF(1440, 900 - 42 - 1 - 25), panels, store.monitorColumns());
    // The layout is given a height of 900 - 42 - 1 - 25 = 832; the panel height it returns is cut
    // to whole pixels.
    const QSize size(1440 / grid.columns, int(grid.panelHeight));
    // Declared after the stores and the command, so the panels are destroyed before the objects
    // they were built on.
    std::vector<std::unique_ptr<ComparisonPanel>> shown;
    for (int i = 0; i < panels; ++i) {
        const Instrument instrument{QStringLiteral("sh6000%1").arg(10 + i), QStringLiteral("品种%1").arg(i)};
        ComparisonPanel::Options options;
        options.groupID = QString();
        options.defaultCandleCount = int(store.monitorCandleCount(store.monitorColumns()));
        options.layoutKey = store.monitorColumns();
        options.compactQuoteAtTop = true;
        auto panel = std::make_unique<ComparisonPanel>(store, catalog, mainContracts, instrument, options, command,
                                                       [](const QString &) {}, services());
        panel->resize(size);
        panel->show();
        shown.push_back(std::move(panel));
    }
    // Lets the queued loading work run before the chart check and before timing starts.
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    // A panel without candles would draw faster and make the result look better than it is, so the
    // run is abandoned before the loop.
    for (const auto &panel : shown)
        if (!qobject_cast<CandleChart *>(panel->chartView())) {
            state.SkipWithError("a panel shows no candles");
            return;
        }
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    int round = 0;
    for (auto _ : state) {
        ++round;
        // One tick moves every quote; then each panel is drawn.
        MarketStore::QuoteTable quotes;
        for (int i = 0; i < panels; ++i) {
            // Must follow the same pattern as the panels' instruments, sh600010 to sh600021, or
            // the quotes would reach no panel.
            const QString symbol = QStringLiteral("sh6000%1").arg(10 + i);
            // The history's 240 days from 2024-01-01 end on 2024-08-27, the day of this stamp, so
            // the quote concerns the newest candle. Its price cycles from 100.0 to 100.6 while the
            // last argument grows each round.
            Quote quote = quoteAt(symbol, QStringLiteral("2024-08-27 10:00:00"), 100 + (round % 7) * 0.1, 99.5, 101,
                                  99, 1e6 + round);
            quote.previous = 99.8;
            quotes.insert(symbol, quote);
        }
        store.setQuotes(quotes);
        // render draws synchronously, so the painting is timed without running the event loop.
        for (const auto &panel : shown)
            panel->render(&image);
    }
    // Per panel: the time of one iteration over the 12.
    state.SetItemsProcessed(state.iterations() * panels);
}

} // namespace

BENCHMARK(panelAfterQuoteTick)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runBenchmarksIn<QApplication>(argc, argv);
}
