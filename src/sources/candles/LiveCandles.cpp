/*
 * Folds one quote into a list of candles and keeps nothing between calls. `merge` checks the
 * quote, reads its stamp as Shanghai time and passes both to `dayBar` or `minuteBars`; a week
 * chart runs through the day path first and is aggregated afterwards. A day bar is overwritten
 * with the quote's day figures, while a minute bar is widened by its last price or opened from it.
 */
#include "sources/candles/LiveCandles.h"

#include "market/instruments/USIndices.h"
#include "market/series/WeeklyCandles.h"
#include "platform/FixedDate.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace LiveCandles {

namespace {

std::optional<QDateTime> parse(const QString &stamp)
{
    return FixedDate::parseStamp(stamp, FixedDate::shanghai());
}

QList<Candle> dayBar(QList<Candle> candles, const Quote &quote, const QString &stamp, const QDateTime &time,
                     const Instrument &instrument)
{
    // The high needs no sign test, as it may not lie below the open. The last price may lie
    // outside low and high; the bar built below is widened to hold it.
    const bool figuresValid = std::isfinite(quote.open) && std::isfinite(quote.high) && std::isfinite(quote.low)
                              && std::isfinite(quote.volume) && quote.open > 0 && quote.low > 0
                              && quote.low <= quote.open && quote.open <= quote.high && quote.volume >= 0;
    if (!figuresValid)
        return candles;
    const QString &symbol = instrument.symbol;
    QString key = stamp.first(10);
    if (symbol.startsWith(u"hf_") && (candles.isEmpty() || candles.constLast().time != key))
        return candles; // an overseas future's day is opened by the service, not by a quote
    // Night trading gets a bar of its own, named after the evening it began: 21:30 on 2024-03-05
    // and 01:00 on 2024-03-06 both give "2024-03-05 夜盘".
    if (symbol.startsWith(u"nf_")) {
        bool isNumber = false;
        const int hour = quote.stamp.mid(11, 2).toInt(&isNumber, 10);
        if (isNumber && (hour < 6 || hour >= 20)) {
            if (hour < 6)
                key = FixedDate::formatDay(time.date().addDays(-1));
            key += QStringLiteral(" 夜盘");
        }
    }
    // Keys compare as text: "2024-03-05" comes before "2024-03-05 夜盘", and that before
    // "2024-03-06". A quote for an earlier key would break the order, so it is left out.
    if (!candles.isEmpty() && key < candles.constLast().time)
        return candles;

    // An overseas future gets here only with a matching last bar, so `constLast` has one to read.
    // A volume of 0 keeps the volume already known.
    const double volume =
        symbol.startsWith(u"hf_") && quote.volume == 0 ? candles.constLast().volume : quote.volume;
    // In a list whose last bar names its source symbol, the new bar names one too.
    const bool stitched = !candles.isEmpty() && candles.constLast().sourceSymbol.has_value();
    const Candle bar{key,
                     quote.open,
                     std::max(quote.high, quote.last),
                     std::min(quote.low, quote.last),
                     quote.last,
                     volume,
                     stitched ? std::optional<QString>(symbol) : std::nullopt};
    if (!candles.isEmpty() && candles.constLast().time == key)
        candles.last() = bar;
    else
        candles.append(bar);
    return candles;
}

QList<Candle> minuteBars(QList<Candle> candles, const Quote &quote, const QString &stampText, const QDateTime &stamp,
                         Period period)
{
    // The next bar end is worked out from the history, so an empty list cannot be extended.
    if (candles.isEmpty())
        return candles;
    const auto end = parse(candles.constLast().time);
    if (!end)
        return candles;
    const qint64 span = period == Period::five ? 300 : period == Period::fifteen ? 900 : 3600;

    if (stamp <= *end) {
        std::optional<QDateTime> previousEnd;
        if (candles.size() >= 2)
            previousEnd = parse(candles.at(candles.size() - 2).time);
        // A bar starts where the one before it ends, or one span before its own end when it stands
        // alone. With ends 10:00 and 10:05, a quote at 10:00:00 is dropped and one at 10:00:01 is
        // taken.
        const QDateTime start = previousEnd ? *previousEnd : end->addSecs(-span);
        // The second test guards bars that follow a long pause. For a five-minute bar ending
        // Monday 09:05 after one ending Friday 15:00 the limit is 7500 s, so a quote from Sunday
        // is not drawn into it.
        if (stamp <= start || stamp.secsTo(*end) > span + 7200)
            return candles;
        Candle &bar = candles.last();
        bar.high = std::max(bar.high, quote.last);
        bar.low = std::min(bar.low, quote.last);
        bar.close = quote.last;
        return candles;
    }

    // Bar ends come from the times of day the history already holds, not from the clock, so
    // lunch breaks and night sessions need no timetable.
    std::vector<QStringView> timesOfDay;
    // The newest 1500 bars bound the work done for each quote. The views point into the candles'
    // own strings, so the list must not change until the search below is done.
    const qsizetype from = std::max<qsizetype>(0, candles.size() - 1500);
    timesOfDay.reserve(std::size_t(candles.size() - from));
    for (qsizetype i = from; i < candles.size(); ++i)
        timesOfDay.push_back(QStringView(candles.at(i).time).mid(11));
    std::sort(timesOfDay.begin(), timesOfDay.end());
    timesOfDay.erase(std::unique(timesOfDay.begin(), timesOfDay.end()), timesOfDay.end());

    // Well-formed stamps sort as text in time order, so only the first candidate at or after
    // the quote needs reading as a time.
    std::optional<QDateTime> next;
    // The next day is tried for a quote past the day's last known end: at 23:57, with 23:55 and
    // 00:00 known, the bar ends at 00:00 tomorrow.
    for (const QDate day : {stamp.date(), stamp.date().addDays(1)}) {
        const QString dayText = FixedDate::formatDay(day) + u' ';
        for (const QStringView clock : timesOfDay) {
            QString text = dayText;
            text.append(clock);
            if (text < stampText)
                continue;
            next = parse(text);
            if (next)
                break;
        }
        if (next)
            break;
    }
    if (!next)
        return candles;
    // An hour bar may span a break: from 11:20 to an end at 14:15 is 10500 s, within the 10800 s
    // allowed. Shorter periods get one span, so a quote in the middle of a break opens no bar.
    const qint64 reach = period == Period::hour ? span + 7200 : span;
    if (stamp.secsTo(*next) > reach)
        return candles;
    const std::optional<QString> source = candles.constLast().sourceSymbol;
    // The bar starts flat with volume 0, because the quote's volume counts the day and not this
    // bar.
    candles.append(Candle{FixedDate::formatStamp(*next, FixedDate::shanghai()), quote.last, quote.last, quote.last,
                          quote.last, 0, source});
    return candles;
}

} // namespace

QList<Candle> merge(QList<Candle> candles, const std::optional<Quote> &quote, const Instrument &instrument, Period period)
{
    // Stands before the quote is checked, so a week chart is aggregated even when there is no
    // usable quote.
    if (period == Period::week)
        return WeeklyCandles::aggregate(merge(std::move(candles), quote, instrument, Period::day));
    if (!quote || quote->symbol != instrument.symbol || !std::isfinite(quote->last) || quote->last <= 0)
        return candles;
    // For `gb_` symbols the converted stamp, not the quote's own, decides the day or the bucket.
    const QString stamp = instrument.symbol.startsWith(u"gb_") ? USIndices::chartStamp(quote->stamp) : quote->stamp;
    const auto time = parse(stamp);
    if (!time)
        return candles;
    if (period == Period::day)
        return dayBar(std::move(candles), *quote, stamp, *time, instrument);
    return minuteBars(std::move(candles), *quote, stamp, *time, period);
}

} // namespace LiveCandles
