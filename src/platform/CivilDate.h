/*
 * Converts both ways by counting years from March, which puts the leap day last, and by splitting
 * time into 400-year eras of 146097 days. Month and day are not checked, so callers must pass a
 * real date.
 */
#pragma once

#include <QtGlobal>

// Proleptic Gregorian dates as day numbers (days since 1970-01-01) and back, with plain
// integer arithmetic: folds over thousands of candles need no calendar object.
namespace CivilDate {

struct Date
{
    qint64 year;
    int month;
    int day;
};

// Rounds down for positive b, where plain division rounds towards zero: -1 by 400 gives -1.
constexpr qint64 floorDivide(qint64 a, qint64 b)
{
    return (a >= 0 ? a : a - (b - 1)) / b;
}

constexpr qint64 daysFromCivil(qint64 year, int month, int day)
{
    const qint64 y = year - (month <= 2);
    const qint64 era = floorDivide(y, 400);
    const qint64 yearOfEra = y - era * 400;
    // March 1 gives 0 and January 1 gives (153 * 10 + 2) / 5 = 306.
    const qint64 dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const qint64 dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

constexpr Date civilFromDays(qint64 days)
{
    const qint64 z = days + 719468;
    const qint64 era = floorDivide(z, 146097);
    const qint64 dayOfEra = z - era * 146097;
    // The corrections take out leap days: day 1460 gives 1459 / 365 = 3, still the fourth year.
    const qint64 yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const qint64 shiftedMonth = (5 * dayOfYear + 2) / 153;
    const int day = int(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    const int month = int(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    return {yearOfEra + era * 400 + (month <= 2), month, day};
}

static_assert(daysFromCivil(1970, 1, 1) == 0);
static_assert(daysFromCivil(2000, 3, 1) == 11017);
static_assert(civilFromDays(-1).year == 1969 && civilFromDays(-1).month == 12 && civilFromDays(-1).day == 31);

} // namespace CivilDate
