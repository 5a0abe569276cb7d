/*
 * Chooses which chart a panel shows and gathers that chart's inputs from the market store and the
 * chart store. The functions keep no state, and both input builders look the quote up by the
 * instrument's symbol on each call.
 */
#include "views/panel/ComparisonChartArea.h"

#include "stores/market/MarketStore.h"
#include "stores/monitor/ComparisonChartStore.h"

#include <algorithm>

namespace ComparisonChartArea {

Kind kind(const ComparisonChartStore &chart)
{
    // A series that is present but has no points still counts as intraday; for candles, an empty
    // list gives the placeholder.
    if (chart.intradayMode())
        return chart.intraday() ? Kind::intraday : Kind::placeholder;
    return chart.candles().isEmpty() ? Kind::placeholder : Kind::candles;
}

bool showsVolume(const Instrument &instrument, const QList<Candle> &candles)
{
    if (!instrument.overseas())
        return true;
    // One bar is enough: volumes 0, 0, 5 show the pane, while all zeros or an empty list hide it.
    return std::any_of(candles.cbegin(), candles.cend(), [](const Candle &c) { return c.volume > 0; });
}

IntradayChartInputs intradayInputs(const MarketStore &store, const ComparisonChartStore &chart)
{
    const Instrument &instrument = chart.instrument();
    const auto quote = store.quoteOf(instrument.symbol);
    return {chart.intraday().value_or(IntradaySeries()), store.referencePrice(quote), instrument, quote,
            store.priceLimits(quote)};
}

CandleChartInputs candleInputs(const MarketStore &store, const ComparisonChartStore &chart, int defaultCount)
{
    const Instrument &instrument = chart.instrument();
    const auto quote = store.quoteOf(instrument.symbol);
    CandleChartInputs inputs;
    inputs.candles = chart.candles();
    // Reads the candles just copied into the inputs, so it has to follow that assignment.
    inputs.showVolume = showsVolume(instrument, inputs.candles);
    inputs.maSettings = store.maSettings();
    inputs.indicators = store.indicatorSettings();
    inputs.compact = true;
    inputs.linkedSymbol = instrument.symbol;
    inputs.linkedPeriod = chart.period();
    inputs.defaultCount = defaultCount;
    inputs.priceLimits = chart.priceLimits(store.priceLimits(quote), quote);
    inputs.priceDecimals = instrument.priceDecimals();
    return inputs;
}

QString candleChartKey(int layoutKey, int defaultCount)
{
    // The colon keeps the numbers apart: 1 and 23 give "1:23", 12 and 3 give "12:3", where plain
    // joining would give "123" for both.
    return QString::number(layoutKey) + u':' + QString::number(defaultCount);
}

} // namespace ComparisonChartArea
