/*
 * Folds candles into weeks that start on Monday. A copy of the input is sorted by time text, each
 * candle is dated from its first ten characters, and it then either extends the last week or opens
 * a new one. The sort must come first, because only the last week is compared.
 */
#include "model/WeeklyCandles.h"

#include <QDate>

#include <algorithm>
#include <optional>

namespace WeeklyCandles {

namespace {

// The date at the start of a candle time, read strictly; year 0 is refused.
std::optional<QDate> leadingDate(const QString &time)
{
    if (time.size() < 10 || time[4] != u'-' || time[7] != u'-')
        return std::nullopt;
    int parts[3] = {0, 0, 0};
    const qsizetype starts[3] = {0, 5, 8};
    const qsizetype lengths[3] = {4, 2, 2};
    for (int p = 0; p < 3; ++p) {
        for (qsizetype i = starts[p]; i < starts[p] + lengths[p]; ++i) {
            const char16_t c = time[i].unicode();
            if (c < u'0' || c > u'9')
                return std::nullopt;
            parts[p] = parts[p] * 10 + (c - u'0');
        }
    }
    if (parts[0] == 0)
        return std::nullopt;
    // QDate rejects impossible days, so 2023-02-30 yields no date and its candle is skipped.
    const QDate date(parts[0], parts[1], parts[2]);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

} // namespace

QList<Candle> aggregate(const QList<Candle> &candles)
{
    QList<Candle> sorted = candles;
    // Stable, so candles with equal times keep their input order, which decides the close.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Candle &a, const Candle &b) { return a.time < b.time; });

    QList<Candle> weeks;
    QDate weekStart;
    for (const Candle &c : sorted) {
        auto day = leadingDate(c.time);
        if (!day)
            continue;
        // A night session opens the next trading day: Friday and Saturday nights the Monday after.
        if (c.time.endsWith(u"夜盘")) {
            const int weekday = day->dayOfWeek();
            // Friday 2024-01-05 plus 3 gives Monday 2024-01-08, in the next week.
            day = day->addDays(weekday == 5 ? 3 : weekday == 6 ? 2 : 1);
        }
        // Monday is day 1, so Wednesday 2024-01-10 goes back 2 days to 2024-01-08.
        const QDate start = day->addDays(1 - day->dayOfWeek());

        // A new source symbol within a week opens a second candle with the same date.
        if (!weeks.isEmpty() && start == weekStart && c.sourceSymbol == weeks.last().sourceSymbol) {
            Candle &week = weeks.last();
            week.high = std::max(week.high, c.high);
            week.low = std::min(week.low, c.low);
            week.close = c.close;
            week.volume += c.volume;
            continue;
        }
        Candle week = c;
        week.time = QString::asprintf("%04d-%02d-%02d", start.year(), start.month(), start.day());
        weeks.append(week);
        weekStart = start;
    }
    return weeks;
}

} // namespace WeeklyCandles
