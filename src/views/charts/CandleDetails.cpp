/*
 * Builds the text readout for one selected candle as coloured runs: first a line with prices,
 * change and optional volume, then a line of indicator values if there are indicator lines. The
 * selection is translated from a window offset to an index into the whole series, and that one
 * index serves the candle, its change and the indicator values.
 */
#include "views/charts/CandleDetails.h"

#include "market/series/CandleChange.h"
#include "market/theme/Palette.h"
#include "market/theme/FixedPoint.h"
#include "market/theme/PriceFormat.h"
#include "market/theme/QuantityFormat.h"
#include "views/charts/ChangeText.h"

#include <QStringList>

namespace CandleDetails {

QList<TextLine> lines(std::optional<int> selected, const QList<Candle> &candles, IndexRange visible,
                      bool volumeVisible, const QList<IndicatorLine> &movingAverages, bool dragging,
                      int priceDecimals)
{
    if (!selected || dragging)
        return {};
    // With visible.lower = 100 and a selection of 5, i is 105. The checks below must come before
    // candles[i], since the selection may lie outside the window or the list.
    const qsizetype i = visible.lower + *selected;
    if (!visible.contains(i) || i < 0 || i >= candles.size())
        return {};
    const Candle &candle = candles[i];

    // The market prefix ("nf_") is dropped: the contract alone identifies the bar.
    QString prices = candle.sourceSymbol ? candle.sourceSymbol->mid(3) + QStringLiteral(" · ") : QString();
    prices += candle.time + QStringLiteral("   开 ") + price(candle.open, priceDecimals) + QStringLiteral("   高 ")
              + price(candle.high, priceDecimals) + QStringLiteral("   低 ") + price(candle.low, priceDecimals)
              + QStringLiteral("   收 ") + price(candle.close, priceDecimals);
    // Without a percentage the run shows a dash and takes the colour of a zero change.
    const std::optional<double> change = CandleChange::percent(candles, i);
    TextLine first{TextRun{prices, std::nullopt},
                   TextRun{QStringLiteral("   ") + (change ? signedPercent(*change) : QStringLiteral("—"))
                               + QStringLiteral(" 较前收"),
                           Palette::move(change.value_or(0))}};
    if (volumeVisible)
        first.append(TextRun{QStringLiteral("   量 ") + quantity(candle.volume), std::nullopt});

    QList<TextLine> result{first};
    if (movingAverages.isEmpty())
        return result;
    QStringList values;
    for (const IndicatorLine &line : movingAverages) {
        // A line shorter than the candles has no value here rather than a read past its end.
        const std::optional<double> value = line.values.value(i);
        // Indicator values use two decimals whatever priceDecimals says.
        values << line.id + u' ' + (value ? fixedPoint(*value, 2) : QStringLiteral("—"));
    }
    result.append(TextLine{TextRun{values.join(QStringLiteral("   ")), Palette::muted()}});
    return result;
}

} // namespace CandleDetails
