/*
 * Formats a measured candle range as two text lines: the time span, candle count and percentage
 * change, then the first and last closing prices.
 */
#include "views/charts/CandleRangeDetails.h"

#include "market/theme/Palette.h"
#include "market/theme/PriceFormat.h"
#include "views/charts/ChangeText.h"

namespace CandleRangeDetails {

QList<TextLine> lines(const std::optional<CandleRangeResult> &result, int priceDecimals)
{
    if (!result)
        return {};
    const TextRun span{result->first.time + QStringLiteral(" → ") + result->last.time + QStringLiteral(" · ")
                           + QString::number(result->count) + QStringLiteral(" 根"),
                       std::nullopt};
    // An empty percentage differs from zero: it yields a muted note that the range crosses
    // contracts and no change is calculated, while 0 is still printed as a percentage.
    const std::optional<double> percent = result->percent();
    const TextRun change = percent ? TextRun{signedPercent(*percent), Palette::move(*percent)}
                                   : TextRun{QStringLiteral("跨合约，不计算涨跌幅"), Palette::muted()};
    const TextRun closes{QStringLiteral("收盘价 ") + price(result->first.close, priceDecimals) + QStringLiteral(" → ")
                             + price(result->last.close, priceDecimals),
                         Palette::muted()};
    return {TextLine{span, change}, TextLine{closes}};
}

} // namespace CandleRangeDetails
