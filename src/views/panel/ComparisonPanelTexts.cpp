/*
 * Builds the display texts and colours for a panel's headers, chips and footer. The functions keep
 * no state; a quote is optional throughout, and each text that depends on one has a fallback or
 * leaves the missing case to the market store.
 */
#include "views/panel/ComparisonPanelTexts.h"

#include "market/theme/Palette.h"
#include "stores/market/MarketStore.h"

namespace ComparisonPanelTexts {

namespace {

const QString separator = QStringLiteral(" · ");

} // namespace

QuoteHeader quoteHeader(const MarketStore &store, const Instrument &instrument)
{
    const auto quote = store.quoteOf(instrument.symbol);
    QuoteHeader h;
    h.name = quote ? quote->name : instrument.name;
    h.code = instrument.code();
    if (instrument.supplementalIndex())
        h.code += separator + instrument.quoteSource();
    // Uses the instrument's own name even when the header shows the quote's.
    h.nameToolTip = instrument.name + separator + instrument.code() + separator + instrument.quoteSource();
    h.change = store.changeText(quote);
    // An unknown change takes the colour of a zero move.
    h.changeColour = Palette::move(store.change(quote).value_or(0));
    h.last = quote ? std::optional(quote->last) : std::nullopt;
    h.limitUp = store.isLimitUp(quote);
    h.priceDecimals = instrument.priceDecimals();
    h.basisToolTip = u'较' + store.referenceLabel(quote);
    return h;
}

QList<RelatedChip> relatedChips(const MarketStore &store, const Instrument &instrument)
{
    QList<RelatedChip> chips;
    for (const Instrument &related : store.related(instrument)) {
        // Each chip has its own quote lookup, so a related instrument without a quote still gets a
        // chip.
        const auto quote = store.quoteOf(related.symbol);
        chips.append({related, store.changeText(quote), Palette::move(store.change(quote).value_or(0)),
                      QStringLiteral("查看关联标的：") + related.name});
    }
    return chips;
}

QString modeLabel(bool intraday, Period period, const Instrument &instrument, StockAdjustmentMode adjustment)
{
    if (intraday)
        return QStringLiteral("分时");
    QString label = Periods::rawValue(period);
    if (instrument.usesStockAdjustment())
        label += separator + StockAdjustmentModes::title(adjustment);
    return label;
}

QString quoteTime(const std::optional<Quote> &quote)
{
    return quote ? quote->stamp : QStringLiteral("等待行情");
}

QString footerToolTip(bool intraday, const std::optional<IntradaySeries> &series, const QList<Candle> &candles)
{
    // The dash stays when the shown mode has no data; an intraday chart without points does not
    // fall back to the candles' time.
    QString newest = QStringLiteral("—");
    if (intraday) {
        if (series && !series->points.isEmpty())
            newest = series->points.last().time;
    } else if (!candles.isEmpty()) {
        // Takes the last candle as the newest, so the list must be in ascending time order.
        newest = candles.last().time;
    }
    return QStringLiteral("图表最新数据：") + newest;
}

} // namespace ComparisonPanelTexts
