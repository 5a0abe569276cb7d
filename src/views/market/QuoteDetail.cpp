/*
 * Turns the store's state into plain values for the quote detail pane. Nothing is kept between
 * calls, so a caller has to ask again after a store change. chartKind settles which chart applies,
 * and intradayInputs or candleInputs then supplies that chart's data. The candle chart and its
 * caption both rely on showChartVolume, so they agree on whether there is volume to show.
 */
#include "views/market/QuoteDetail.h"

#include "market/theme/Palette.h"
#include "stores/market/MarketStore.h"
#include "views/market/OrderBook.h"
#include "views/panel/ComparisonChartArea.h"

namespace QuoteDetail {

namespace {

const QString missing = QStringLiteral("—");

int decimalsOf(const std::optional<Instrument> &instrument)
{
    return instrument ? instrument->priceDecimals() : 2;
}

QString volumeUnit(const std::optional<Instrument> &instrument)
{
    return instrument && instrument->future() ? QStringLiteral("成交量：手") : QStringLiteral("成交量：股");
}

QString verb(bool shown)
{
    return shown ? QStringLiteral("收起") : QStringLiteral("展开");
}

} // namespace

Header header(const MarketStore &store)
{
    const auto instrument = store.instrument();
    const auto quote = store.quote();
    Header h;
    // The quote's name comes first, then the instrument's, and the prompt appears only when both
    // are missing.
    h.name = quote ? quote->name : instrument ? instrument->name : QStringLiteral("选择品种");
    h.category = instrument ? instrument->category() : QStringLiteral("行情");
    h.code = instrument ? instrument->code() : QString();
    h.change = store.changeText(quote);
    // Stays empty without a quote, so a missing price cannot be mistaken for a price of 0.
    h.last = quote ? std::optional(quote->last) : std::nullopt;
    // An unknown change takes the colour of a change of 0.
    h.changeColour = Palette::move(store.change(quote).value_or(0));
    h.limitUp = store.isLimitUp(quote);
    h.priceDecimals = decimalsOf(instrument);
    h.reference = u'较' + store.referenceLabel();
    h.stamp = quote ? quote->stamp : QStringLiteral("等待行情");
    h.failed = store.failedSymbols().contains(store.selected());
    return h;
}

ChartKind chartKind(const MarketStore &store)
{
    // Needs both the series and an instrument. With either missing the placeholder stands in, even
    // if candles are loaded.
    if (store.showIntraday())
        return store.intraday() && store.instrument() ? ChartKind::intraday : ChartKind::placeholder;
    return store.candles().isEmpty() ? ChartKind::placeholder : ChartKind::candles;
}

IntradayChartInputs intradayInputs(const MarketStore &store)
{
    const auto quote = store.quote();
    // The empty defaults only keep the call valid; when chartKind answers intraday, both the
    // series and the instrument exist.
    return {store.intraday().value_or(IntradaySeries()), store.referencePrice(quote),
            store.instrument().value_or(Instrument()), quote, store.priceLimits(quote)};
}

CandleChartInputs candleInputs(const MarketStore &store)
{
    CandleChartInputs inputs;
    inputs.candles = store.candles();
    inputs.showVolume = showChartVolume(store);
    inputs.maSettings = store.maSettings();
    inputs.indicators = store.indicatorSettings();
    inputs.defaultCount = 240;
    inputs.priceLimits = store.candlePriceLimits();
    inputs.priceDecimals = decimalsOf(store.instrument());
    return inputs;
}

bool showChartVolume(const MarketStore &store)
{
    const auto instrument = store.instrument();
    // Without an instrument the answer is yes, and the short circuit keeps the dereference from
    // running on an empty optional.
    return !instrument || ComparisonChartArea::showsVolume(*instrument, store.candles());
}

QString chartCaption(const MarketStore &store)
{
    const auto instrument = store.instrument();
    if (store.showIntraday()) {
        const auto &series = store.intraday();
        // A series without points still gives its day, with a dash in place of the time. The
        // emptiness test must come before last(), which needs at least one point.
        QString caption = QStringLiteral("分时 · ") + (series ? series->day : missing) + QStringLiteral(" · 最近 ")
            + (series && !series->points.isEmpty() ? series->points.last().time : missing);
        if (series && series->hasVolume())
            caption += QStringLiteral(" · ") + volumeUnit(instrument);
        return caption;
    }
    QString caption = Periods::rawValue(store.period());
    if (instrument && instrument->usesStockAdjustment())
        caption += QStringLiteral(" · ") + StockAdjustmentModes::title(store.stockAdjustmentMode());
    caption += QStringLiteral(" · ");
    // The user's setting is tested first, so a volume switched off reads as hidden even for an
    // instrument that reports none.
    if (!store.indicatorSettings().volume)
        caption += QStringLiteral("成交量已隐藏");
    else if (showChartVolume(store))
        caption += volumeUnit(instrument);
    else
        caption += QStringLiteral("成交量未提供");
    const QList<Candle> &candles = store.candles();
    return caption + QStringLiteral(" · 最近 ") + (candles.isEmpty() ? missing : candles.last().time);
}

bool supportsMinutes(const std::optional<Instrument> &instrument)
{
    // With nothing selected, minutes count as supported.
    return !instrument || !instrument->hkStock();
}

QString orderBookToggleTitle(bool shown, const std::optional<Instrument> &instrument)
{
    // For an index that is shown this gives "收起数据"; for a future, or with no instrument, "收起盘口".
    const bool noBook = instrument && (instrument->foreignStock() || instrument->isIndex());
    return verb(shown) + (noBook ? QStringLiteral("数据") : QStringLiteral("盘口"));
}

QString orderBookToggleToolTip(bool shown, const std::optional<Instrument> &instrument)
{
    return verb(shown) + OrderBook::title(OrderBook::kindOf(instrument));
}

} // namespace QuoteDetail
