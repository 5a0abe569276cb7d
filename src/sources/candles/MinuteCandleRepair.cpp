/*
 * Rebuilds the newest five-minute bar from one-minute candles. `needsSupplement` compares the last
 * bar with the bucket that `end` works out, and `reconcile` repeats that check before it gathers
 * the bucket's minutes into one bar. A step that cannot go on hands back the candles as given, so
 * a caller can tell a repair by comparing the lists.
 */
#include "sources/candles/MinuteCandleRepair.h"

#include "platform/FixedDate.h"

#include <algorithm>

namespace MinuteCandleRepair {

namespace {

std::optional<QDateTime> parse(const QString &stamp)
{
    return FixedDate::parseStamp(stamp, FixedDate::shanghai());
}

QString format(const QDateTime &instant)
{
    return FixedDate::formatStamp(instant, FixedDate::shanghai());
}

// The instant moved up to the next multiple of `step` seconds since 1970, unless already on one.
QDateTime ceiling(const QDateTime &instant, qint64 step)
{
    const qint64 seconds = instant.toSecsSinceEpoch();
    // The division drops the remainder, hence the extra step: with 300 s, 10:02:30 moves to
    // 10:05:00, and 10:05:00 stays.
    qint64 steps = seconds / step;
    if (steps * step < seconds)
        ++steps;
    return instant.addSecs(steps * step - seconds);
}

qint64 bucketSeconds(Period period)
{
    return qint64(Periods::scale(period)) * 60;
}

} // namespace

std::optional<QString> end(const QString &stamp, Period period)
{
    const auto instant = parse(stamp);
    if (!instant)
        return std::nullopt;
    // A stamp on a boundary closes its bucket: 10:05:00 gives 10:05:00, but 10:05:01 gives
    // 10:10:00.
    return format(ceiling(*instant, bucketSeconds(period)));
}

bool needsSupplement(const QList<Candle> &candles, const QString &stamp, Period period)
{
    if (period != Period::five)
        return false;
    const auto bucketEnd = end(stamp, period);
    if (!bucketEnd || candles.isEmpty())
        return false;
    const Candle &last = candles.last();
    // An earlier last bar means the bucket's bar is missing; a later one means the history is
    // already past it.
    if (last.time != *bucketEnd)
        return last.time < *bucketEnd;
    return last.open == last.close && last.high == last.low;
}

QList<Candle> reconcile(const QList<Candle> &candles, const QList<Candle> &minutes, Period period,
                        const std::optional<Quote> &quote)
{
    const QString stamp = quote ? quote->chartStamp() : minutes.isEmpty() ? QString() : minutes.last().time;
    if (!needsSupplement(candles, stamp, period))
        return candles;
    const auto endText = end(stamp, period);
    const auto endTime = endText ? parse(*endText) : std::nullopt;
    if (!endTime)
        return candles;
    const qint64 bucket = bucketSeconds(period);
    // For a bucket ending 10:05:00, `start` is 10:00:00, which still belongs to the bucket before,
    // and `first` is 10:01:00, the end of its first minute.
    const QString start = format(endTime->addSecs(-bucket));
    const QString first = format(endTime->addSecs(-bucket + 60));

    // Minutes after the quote's own minute are not trusted yet.
    std::optional<QString> limit;
    if (quote)
        if (const auto quoted = parse(quote->chartStamp()))
            limit = format(ceiling(*quoted, 60));

    QList<Candle> kept;
    for (const Candle &minute : minutes)
        if (minute.time > start && minute.time <= *endText && (!limit || minute.time <= *limit))
            kept.append(minute);
    std::stable_sort(kept.begin(), kept.end(), [](const Candle &a, const Candle &b) { return a.time < b.time; });
    // Without the first minute the bar's open is unknown, so nothing is rebuilt. Gaps among the
    // later minutes are accepted.
    if (kept.isEmpty() || kept.first().time != first)
        return candles;

    // `needsSupplement` has turned away an empty list, so there is a last candle to read.
    const std::optional<Candle> existing =
        candles.last().time == *endText ? std::optional<Candle>(candles.last()) : std::nullopt;
    // A flat bar keeps its close and lends its high and low as the starting range, but the open
    // comes from the first minute.
    Candle bar{*endText,
               kept.first().open,
               existing ? existing->high : kept.first().high,
               existing ? existing->low : kept.first().low,
               existing ? existing->close : kept.last().close,
               0,
               candles.last().sourceSymbol};
    double volume = 0;
    for (const Candle &minute : std::as_const(kept)) {
        bar.high = std::max(bar.high, minute.high);
        bar.low = std::min(bar.low, minute.low);
        volume += minute.volume;
    }
    // The larger figure wins: with 120 in the flat bar and minutes of 40 and 50, the volume stays
    // 120.
    bar.volume = std::max(existing ? existing->volume : 0.0, volume);

    QList<Candle> result = candles;
    if (existing) {
        // A bar that is still flat is no gain over the one present. A missing bar is added below
        // even when flat.
        if (bar.high == bar.low)
            return candles;
        result.last() = bar;
    } else {
        result.append(bar);
    }
    return result;
}

} // namespace MinuteCandleRepair
