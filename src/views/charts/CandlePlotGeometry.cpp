/*
 * Computes the scales of the candle plot from its size, the visible window and the indicator
 * lines. make() fixes the pane sizes first, then the padded price range and slot width, which the
 * coordinate and label methods read afterwards.
 */
#include "views/charts/CandlePlotGeometry.h"

#include "market/theme/PriceFormat.h"

#include <algorithm>
#include <cmath>
#include <limits>

CandlePlotGeometry CandlePlotGeometry::make(QSizeF size, bool volumeShown, const QList<Candle> &candles,
                                            IndexRange window, const QList<IndicatorLine> &lines, const CandleAxisLayout &layout)
{
    CandlePlotGeometry g;
    g.size = size;
    g.volumeShown = volumeShown;
    const double H = size.height();
    g.b = volumeShown ? 0.73 * H : H - timeStrip;
    g.w = std::max(size.width() - gutter, 1.0);
    g.h = std::max(g.b - top, 1.0);

    // Infinite seeds let the first real value replace both. If none is found they stay infinite,
    // and the range falls back to 0 to 1 below.
    double lo = std::numeric_limits<double>::infinity();
    double hi = -std::numeric_limits<double>::infinity();
    const qsizetype end = std::min(window.upper, candles.size());
    for (qsizetype i = std::max<qsizetype>(window.lower, 0); i < end; ++i) {
        lo = std::min(lo, candles[i].low);
        hi = std::max(hi, candles[i].high);
    }
    for (const IndicatorLine &line : lines) {
        // One value per candle is promised, not guaranteed: read within bounds only.
        const qsizetype lineEnd = std::min(window.upper, line.values.size());
        for (qsizetype i = std::max<qsizetype>(window.lower, 0); i < lineEnd; ++i)
            if (const std::optional<double> &value = line.values[i]) {
                lo = std::min(lo, *value);
                hi = std::max(hi, *value);
            }
    }
    if (!std::isfinite(lo))
        lo = 0;
    if (!std::isfinite(hi))
        hi = 1;
    // Prices from 100 to 110 get a pad of 0.8, so lower is 99.2 and spread 11.6. A flat 100 gets
    // 0.1 instead. The 0.001 minimum keeps spread above zero, because y() divides by it.
    const double pad = 0.08 * (hi - lo) <= 0.001 * hi ? 0.001 * hi : 0.08 * (hi - lo);
    g.lower = lo - pad;
    g.spread = std::max(2 * pad + (hi - lo), 0.001);
    g.step = layout.step(g.w);
    return g;
}

QString CandlePlotGeometry::gridLabel(int line, int priceDecimals) const
{
    return price(gridPrice(line), priceDecimals);
}

std::optional<int> CandlePlotGeometry::slotAt(double x) const
{
    // The negated test also rejects NaN, which must not reach the int conversion.
    if (!(x >= 0 && x < w))
        return std::nullopt;
    return int(x / step);
}
