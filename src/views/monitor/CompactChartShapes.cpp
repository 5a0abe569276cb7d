/*
 * Turns minute series and day candles into points, boxes and colours in canvas coordinates;
 * painting is left to the caller. Both charts find their price range, widen a flat one through
 * minimumSpan(), and map higher prices to smaller y values inside an inset of 4. candles() expects
 * a list already cut by shownCandles(), since it has 20 slots and would place further candles
 * beyond the right edge. The label functions put the latest price of the same data into words.
 */
#include "views/monitor/CompactChartShapes.h"

#include "market/sessions/IntradayTimeline.h"
#include "market/theme/Palette.h"
#include "market/theme/PriceFormat.h"

#include <algorithm>
#include <cmath>

namespace CompactChartShapes {

namespace {

constexpr int candleSlots = 20;
constexpr double inset = 4;

// range() keeps the span at 0.01 or more, so the y mappings can divide by it.
struct Range
{
    double low = 0;
    double span = 1;
};

Range range(double low, double high)
{
    // Widening leaves low where it is and grows upwards: low and high both 10 give low 10 and span
    // 0.01.
    const double least = minimumSpan(high);
    return {low, high - low <= least ? least : high - low};
}

} // namespace

double minimumSpan(double high)
{
    // The relative part takes over above 50: 100 gives 0.02, while 10 would give 0.002 and gets
    // the floor of 0.01.
    return std::max(std::abs(high) * 0.0002, 0.01);
}

Intraday intraday(const IntradaySeries &series, const Instrument &instrument, std::optional<double> reference,
                  QSizeF size)
{
    const IntradayTimeline timeline(instrument, {series});
    QList<double> values;
    for (const auto &sample : timeline.samples)
        values.append(sample.point.price);
    // The reference counts towards the range, so its line stays on the canvas even when all prices
    // lie to one side of it.
    if (reference)
        values.append(*reference);
    // For an empty list both iterators are the end, so the emptiness test below must come before
    // they are read.
    const auto [lowest, highest] = std::minmax_element(values.cbegin(), values.cend());
    const Range r = values.isEmpty() ? range(0, 1) : range(*lowest, *highest);
    const double w = size.width();
    const double h = size.height();
    // The range widened by 5 % of its span below and above.
    const auto y = [&](double v) { return (1 - (v - r.low + 0.05 * r.span) / (1.1 * r.span)) * (h - 2 * inset) + inset; };
    // Never below 2 slots.
    const double lastSlot = timeline.slotCount() - 1;
    // The first slot lies at 2 and the last at w - 2, so an unfinished day ends short of the right
    // edge. With w = 104 and lastSlot = 240, slot 120 gives 0.5 * 100 + 2 = 52. lastSlot is a
    // double to avoid integer division.
    const auto x = [&](int slot) { return slot / lastSlot * (w - 4) + 2; };

    Intraday shape;
    if (reference)
        shape.referenceY = y(*reference);
    for (const auto &sample : timeline.samples)
        shape.line.append(QPointF(x(sample.slot), y(sample.point.price)));
    if (!reference)
        shape.colour = Palette::cyan();
    else if (timeline.samples.isEmpty())
        shape.colour = Palette::muted();
    else
        shape.colour = Palette::move(timeline.samples.last().point.price - *reference);
    if (!timeline.samples.isEmpty()) {
        // The last price is part of the range, so for finite prices the test can fail only on a
        // canvas lower than the two insets, 8 in all.
        const double last = y(timeline.samples.last().point.price);
        if (last >= 0 && last <= h)
            shape.lastY = last;
    }
    return shape;
}

QList<Candle> shownCandles(const QList<Candle> &candles)
{
    // 25 candles give mid(5), which drops the five oldest.
    return candles.size() <= candleSlots ? candles : candles.mid(candles.size() - candleSlots);
}

QList<CandleShape> candles(const QList<Candle> &candles, QSizeF size)
{
    if (candles.isEmpty())
        return {};
    // Starting from the first candle rather than from zero keeps 0 out of the price range.
    double low = candles.first().low;
    double high = candles.first().high;
    for (const Candle &candle : candles) {
        low = std::min(low, candle.low);
        high = std::max(high, candle.high);
    }
    const Range r = range(low, high);
    const double h = size.height();
    // There is no 5 % margin here, unlike in intraday(): the lowest low lies at h - 4.
    const auto y = [&](double v) { return (1 - (v - r.low) / r.span) * (h - 2 * inset) + inset; };
    const double slot = size.width() / candleSlots;

    QList<CandleShape> shapes;
    shapes.reserve(candles.size());
    for (qsizetype i = 0; i < candles.size(); ++i) {
        const Candle &candle = candles.at(i);
        CandleShape shape;
        // A canvas 200 wide has slots of 10: the first candle is centred at 5 and its body runs
        // from 2 to 8.
        shape.x = (double(i) + 0.5) * slot;
        shape.highY = y(candle.high);
        shape.lowY = y(candle.low);
        const double openY = y(candle.open);
        const double closeY = y(candle.close);
        // Both sides are at least 1, so a candle that closes at its opening price still shows as a
        // thin bar.
        shape.body = QRectF(shape.x - 0.3 * slot, std::min(openY, closeY), std::max(0.6 * slot, 1.0),
                            std::max(std::abs(openY - closeY), 1.0));
        // The colour compares the candle's close with its own open, not with the previous close.
        shape.colour = Palette::move(candle.close - candle.open);
        shapes.append(shape);
    }
    return shapes;
}

QString intradayLabel(const IntradaySeries &series, const Instrument &instrument)
{
    const QString kind = instrument.usStock() ? QStringLiteral("常规交易时段分时") : QStringLiteral("当日分时");
    const std::optional<double> last =
        series.points.isEmpty() ? std::nullopt : std::optional(series.points.last().price);
    return kind + QStringLiteral("，最新价格 ") + price(last, 2);
}

QString candleLabel(const QList<Candle> &candles)
{
    // The count is that of the list passed in, so a tile that draws a cut list must pass the cut
    // one.
    const std::optional<double> last = candles.isEmpty() ? std::nullopt : std::optional(candles.last().close);
    return QStringLiteral("最近 ") + QString::number(candles.size()) + QStringLiteral(" 根日 K，最新收盘价 ")
        + price(last, 2);
}

} // namespace CompactChartShapes
