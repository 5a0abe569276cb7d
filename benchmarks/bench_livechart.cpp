#include "QuoteBuilders.h"
#include "platform/FixedDate.h"
#include "stores/market/MarketStore.h"

#include <benchmark/benchmark.h>

// The store's own test access: shows a history and runs the live merge of a quote refresh.
class MarketStoreFixture
{
public:
    MarketStoreFixture() : preferences(SettingsStore::inMemory()), store(*preferences) {}

    void showHistory(ContractHistoryData history)
    {
        store.m_chartKey = store.chartIdentity();
        store.assignHistory(std::move(history));
    }
    void updateLiveChart() { store.updateLiveChart(); }

    std::unique_ptr<SettingsStore> preferences;
    MarketStore store;
};

namespace {

// `count` five-minute bars of day sessions (9:05–11:30, 13:35–15:00), the newest ending 2024-05-07 10:35.
QList<Candle> fiveMinuteBars(qsizetype count)
{
    QList<Candle> candles;
    QDate day(2024, 5, 7);
    while (candles.size() < count) {
        QList<Candle> session;
        const QString prefix = FixedDate::formatDay(day) + u' ';
        for (int minutes = 9 * 60 + 5; minutes <= 15 * 60; minutes += 5) {
            if (minutes > 11 * 60 + 30 && minutes < 13 * 60 + 35)
                continue;
            const QString time = prefix + QString::asprintf("%02d:%02d:00", minutes / 60, minutes % 60);
            if (time > QStringLiteral("2024-05-07 10:35:00"))
                break;
            const double price = 3500 + (minutes % 37);
            session.append({time, price, price + 2, price - 2, price + 1, 100, std::nullopt});
        }
        candles = session + candles;
        day = day.addDays(-1);
    }
    return candles.last(count);
}

MarketStore::QuoteTable quoteTable(double last)
{
    const QString symbol = QStringLiteral("nf_RB2410");
    return {{symbol, quoteAt(symbol, "2024-05-07 10:34:10", last, 3500, 3530, 3490, 5000)}};
}

} // namespace

// One quote refresh's merge into a five-minute futures chart; every quote moves the newest bar.
static void updateLiveChart(benchmark::State &state)
{
    MarketStoreFixture f;
    f.store.setInstruments({{"nf_RB2410", "螺纹钢"}});
    f.store.setSelected("nf_RB2410");
    f.store.setPeriod(Period::five);
    ContractHistoryData history;
    history.current = fiveMinuteBars(state.range(0));
    const qsizetype size = history.current.size();
    f.showHistory(std::move(history));
    const MarketStore::QuoteTable quotes[2] = {quoteTable(3520), quoteTable(3521)};
    // The first draw of a new history belongs to its load, not to a live update.
    f.store.setQuotes(quoteTable(3519));
    f.updateLiveChart();
    int next = 0;
    for (auto _ : state) {
        f.store.setQuotes(quotes[next]);
        next = 1 - next;
        f.updateLiveChart();
        benchmark::DoNotOptimize(f.store.candles().constData());
    }
    if (f.store.candles().size() != size || f.store.candles().last().close != (next ? 3520 : 3521))
        state.SkipWithError("quote not merged");
}
BENCHMARK(updateLiveChart)->Arg(1'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);
