#include "market/series/WeeklyCandles.h"

#include "platform/CivilDate.h"

#include <algorithm>
#include <optional>

namespace WeeklyCandles {

namespace {

// Monday 0 ... Sunday 6; day 0 was a Thursday.
int weekday(int n) { return ((n + 3) % 7 + 7) % 7; }

int daysInMonth(int year, int month)
{
    static constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

// The day number of the date at the start of a candle time, read strictly; year 0 is refused.
std::optional<int> leadingDay(const QString &time)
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
    const auto [year, month, day] = parts;
    if (year == 0 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month))
        return std::nullopt;
    return int(CivilDate::daysFromCivil(year, month, day));
}

// Day number n written "%04d-%02d-%02d". A night session on 9999-12-31 opens a week of year 10000.
QString dateText(int n)
{
    const auto [civilYear, month, day] = CivilDate::civilFromDays(n);
    int year = int(civilYear);

    const qsizetype yearDigits = year > 9999 ? 5 : 4;
    QString text(yearDigits + 6, Qt::Uninitialized);
    QChar *out = text.data();
    for (qsizetype i = yearDigits - 1; i >= 0; --i, year /= 10)
        out[i] = QChar(u'0' + year % 10);
    out[yearDigits] = u'-';
    out[yearDigits + 1] = QChar(u'0' + month / 10);
    out[yearDigits + 2] = QChar(u'0' + month % 10);
    out[yearDigits + 3] = u'-';
    out[yearDigits + 4] = QChar(u'0' + day / 10);
    out[yearDigits + 5] = QChar(u'0' + day % 10);
    return text;
}

} // namespace

QList<Candle> aggregate(const QList<Candle> &candles)
{
    const auto byTime = [](const Candle &a, const Candle &b) { return a.time < b.time; };
    // Histories arrive oldest first: copy and sort only when they do not.
    QList<Candle> sorted;
    if (!std::is_sorted(candles.cbegin(), candles.cend(), byTime)) {
        sorted = candles;
        std::stable_sort(sorted.begin(), sorted.end(), byTime);
    }
    const QList<Candle> &ordered = sorted.isEmpty() ? candles : sorted;

    QList<Candle> weeks;
    int weekStart = 0;
    for (const Candle &c : ordered) {
        auto day = leadingDay(c.time);
        if (!day)
            continue;
        // A night session opens the next trading day: Friday and Saturday nights the Monday after.
        if (c.time.endsWith(u"夜盘")) {
            const int w = weekday(*day);
            *day += w == 4 ? 3 : w == 5 ? 2 : 1;
        }
        const int start = *day - weekday(*day);

        if (!weeks.isEmpty() && start == weekStart && c.sourceSymbol == weeks.last().sourceSymbol) {
            Candle &week = weeks.last();
            week.high = std::max(week.high, c.high);
            week.low = std::min(week.low, c.low);
            week.close = c.close;
            week.volume += c.volume;
            continue;
        }
        Candle week = c;
        week.time = dateText(start);
        weeks.append(std::move(week));
        weekStart = start;
    }
    return weeks;
}

} // namespace WeeklyCandles
