/*
 * Turns candles and settings into the lines of the main chart. The selected indicator decides
 * which families are computed, and each family yields lists as long as the candle list, with empty
 * entries where a value is undefined. The Bollinger middle comes from the same simple average as
 * the MA lines, and the deviation is then measured around it. Nothing is kept between calls.
 */
#include "sources/indicators/TechnicalIndicators.h"

#include <cmath>
#include <vector>

namespace TechnicalIndicators {

namespace {

// Slots keep their list order and disabled ones are skipped. The averaging function is a parameter
// so that MA and EMA share the naming and colour rules: prefix "MA" with period 5 gives "MA5".
void appendSlotLines(QList<IndicatorLine> &out, const QList<MASetting> &list, const QString &prefix, bool dashed,
                     QList<std::optional<double>> (*average)(const QList<Candle> &, qint64),
                     const QList<Candle> &candles)
{
    for (const MASetting &slot : list)
        if (slot.enabled)
            out.append({prefix + QString::number(slot.period), average(candles, slot.period), slot.id, dashed});
}

} // namespace

QList<IndicatorLine> lines(const QList<Candle> &candles, const QList<MASetting> &ma, const IndicatorSettings &settings)
{
    const MainIndicator selected = settings.selection(ma);
    const bool custom = selected == MainIndicator::custom;
    QList<IndicatorLine> result;
    if (selected == MainIndicator::ma || custom)
        appendSlotLines(result, ma, QStringLiteral("MA"), false, &MASetting::values, candles);
    if (selected == MainIndicator::ema || custom)
        appendSlotLines(result, settings.ema, QStringLiteral("EMA"), true, &ema, candles);
    // Custom alone is not enough for the bands: it may stand for MA plus EMA, or be chosen
    // explicitly with bollinger off. MA and EMA need no such test, since their disabled slots add
    // no line.
    if (selected == MainIndicator::boll || (custom && settings.bollinger)) {
        BollingerBands bands = bollinger(candles, settings.bollingerPeriod, settings.bollingerMultiplier);
        result.append({QStringLiteral("BOLL中"), std::move(bands.middle), 4, false});
        result.append({QStringLiteral("BOLL上"), std::move(bands.upper), 5, false});
        result.append({QStringLiteral("BOLL下"), std::move(bands.lower), 5, false});
    }
    return result;
}

QList<std::optional<double>> ema(const QList<Candle> &candles, qint64 period)
{
    const qsizetype n = candles.size();
    QList<std::optional<double>> result(n);
    // With fewer candles than the period there is no full window to seed from, so every entry
    // stays empty.
    if (period < 1 || n < period)
        return result;
    const Candle *candle = candles.constData();
    std::optional<double> *out = result.data();
    double value = 0;
    for (qsizetype i = 0; i < period; ++i)
        value += candle[i].close;
    value /= static_cast<double>(period);
    // The seed belongs to the last candle of the first window; the entries before it stay empty.
    out[period - 1] = value;
    const double alpha = 2.0 / (static_cast<double>(period) + 1.0);
    for (qsizetype i = period; i < n; ++i) {
        // Same as alpha * close + (1 - alpha) * value. With closes 1, 2, 3, 4 and period 3, the
        // seed is 2 and alpha 0.5, so index 3 gives 2 + 0.5 * (4 - 2) = 3.
        value += alpha * (candle[i].close - value);
        out[i] = value;
    }
    return result;
}

BollingerBands bollinger(const QList<Candle> &candles, qint64 period, double multiplier)
{
    const qsizetype n = candles.size();
    // The middle is computed before the multiplier is checked, so an unusable multiplier still
    // returns it, beside two full-length lists of empty entries.
    BollingerBands bands{MASetting::values(candles, period), QList<std::optional<double>>(n),
                         QList<std::optional<double>>(n)};
    // Written so that NaN, like zero and negatives, gives no bands.
    if (period <= 0 || !(multiplier > 0) || std::isinf(multiplier) || n == 0)
        return bands;
    // The window is read period times per candle: keep the closes side by side.
    std::vector<double> closes(static_cast<std::size_t>(n));
    for (qsizetype i = 0; i < n; ++i)
        closes[static_cast<std::size_t>(i)] = candles[i].close;
    const std::optional<double> *middle = bands.middle.constData();
    std::optional<double> *upper = bands.upper.data();
    std::optional<double> *lower = bands.lower.data();
    for (qsizetype i = 0; i < n; ++i) {
        // The middle is empty for the first period - 1 candles. Skipping them also keeps the
        // window start below from reaching before the first close.
        if (!middle[i])
            continue;
        const double m = *middle[i];
        // Population variance about the middle: divided by the period, never negative.
        double squares = 0;
        // The window runs from i - period + 1 through i. With closes 2 and 4, period 2 and
        // multiplier 2, the middle is 3, the squares sum to 2, the width is 2 * sqrt(2 / 2) = 2,
        // and the bands are 5 and 1.
        for (const double *close = closes.data() + (i - period + 1); close <= closes.data() + i; ++close)
            squares += (*close - m) * (*close - m);
        const double width = multiplier * std::sqrt(squares / static_cast<double>(period));
        upper[i] = m + width;
        lower[i] = m - width;
    }
    return bands;
}

} // namespace TechnicalIndicators
