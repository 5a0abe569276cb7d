/*
 * Derives the texts, colours and marks of a compact tile or row from the values passed in and
 * keeps no state between calls. Missing quotes and errors arrive as empty optionals, and each
 * function chooses its own fallback for them.
 */
#include "views/monitor/CompactTileTexts.h"

#include "market/theme/Palette.h"
#include "market/theme/PriceFormat.h"
#include "stores/market/MarketStore.h"
#include "views/charts/ChangeText.h"

namespace CompactTileTexts {

QString taskKey(bool intraday, qint64 connectionGeneration, qint64 monitorRefresh, const Instrument &instrument,
                StockAdjustmentMode adjustment)
{
    QString key = (intraday ? QStringLiteral("true:") : QStringLiteral("false:")) + QString::number(connectionGeneration)
        + u':' + QString::number(monitorRefresh) + u':';
    // The last part stays empty for intraday charts and for instruments without adjustment, so a
    // change of the adjustment mode does not restart their loops.
    if (!intraday && instrument.usesStockAdjustment())
        key += StockAdjustmentModes::rawValue(adjustment);
    return key;
}

QString name(const Instrument &instrument, const std::optional<Quote> &quote)
{
    return quote ? quote->name : instrument.name;
}

CompactQuote::Texts quoteTexts(const MarketStore &store, const Instrument &instrument, const std::optional<Quote> &quote)
{
    const std::optional<double> last = quote ? std::optional(quote->last) : std::nullopt;
    // The braces fill the fields by position, so this order must match their declaration in
    // CompactQuote::Texts.
    return {store.changeText(quote), price(last, instrument.priceDecimals()), store.change(quote), last};
}

StatusMark statusMark(const std::optional<QString> &chartError, bool symbolFailed,
                      const std::optional<QString> &storeError)
{
    StatusMark mark;
    mark.visible = chartError || symbolFailed || storeError;
    // The chart's own error comes first, then the store's; a failed symbol alone gets the general
    // text. With both errors set, only the chart's is shown. An invisible mark keeps an empty
    // tooltip, so all such marks compare equal.
    if (mark.visible)
        mark.toolTip = chartError.value_or(storeError.value_or(QStringLiteral("报价更新失败，自动重连")));
    return mark;
}

QString chartPlaceholder(const std::optional<QString> &chartError)
{
    return chartError ? QStringLiteral("重连中") : QStringLiteral("—");
}

std::optional<ExtendedLine> extendedLine(const Instrument &instrument, const std::optional<Quote> &quote, bool inTile)
{
    // The order matters: the quote must be known to exist before its extended part is looked at,
    // and that part before its age is compared.
    if (!instrument.usStock() || !quote || !quote->extended || !quote->extended->isNewer(quote->stamp))
        return std::nullopt;
    const USExtendedQuote &extended = *quote->extended;
    const QString title = USExtendedSessions::title(extended.session);
    const QString source = inTile ? QStringLiteral("涨跌幅 · 较最近正常收盘 · Orvel报价 · 美东 ")
                                  : QStringLiteral("涨跌幅 · 美东 ");
    return ExtendedLine{title + u' ' + signedPercent(extended.change), Palette::move(extended.change),
                        title + source + extended.stamp};
}

} // namespace CompactTileTexts
