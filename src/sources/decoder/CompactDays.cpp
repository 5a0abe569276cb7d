#include "sources/decoder/CompactDays.h"

#include "platform/CivilDate.h"
#include "sources/decoder/CompactMalformed.h"

namespace CompactHistory {

namespace {

constexpr qint64 epochOffset = 7657;         // day 0 counted from 1970-01-01
constexpr qint64 lastDay = 2932896 - epochOffset; // 9999-12-31
constexpr int weekdaysOnly = 62;

bool isOpen(qint64 day, int mask)
{
    const qint64 weekday = (day + 3) % 7; // 0 = Sunday
    return weekday >= 0 && ((mask >> weekday) & 1) != 0;
}

} // namespace

qint64 weekdayStep(qint64 day, qint64 steps)
{
    for (qint64 i = 0; i < steps; ++i) {
        ++day;
        const qint64 weekday = day % 7;
        if (weekday == 3)
            day += 2;
        else if (weekday == 4)
            day += 1;
    }
    return day;
}

qint64 maskedStep(qint64 day, qint64 steps, int mask)
{
    if (mask == 0)
        mask = weekdaysOnly;
    for (qint64 i = 0; i < steps; ++i) {
        if (day < -4) {
            // Below -3 the truncated remainder is negative, except on -10, -17, … where it is 0
            // and the day counts as a Sunday. Jump there, or past them all, in one move.
            const qint64 nextSunday = day + 1 + (-4 - day) % 7;
            if ((mask & 1) != 0) {
                day = nextSunday;
                continue;
            }
            day = -4;
        }
        do
            ++day;
        while (!isOpen(day, mask));
    }
    return day;
}

QString dateText(qint64 day)
{
    if (day > lastDay)
        throw Malformed{};
    // Payloads cannot reach before 1600, so the year always has four digits.
    const auto [year, month, dayOfMonth] = CivilDate::civilFromDays(day + epochOffset);
    return QString::asprintf("%04lld-%02d-%02dT00:00:00.000Z", static_cast<long long>(year), month, dayOfMonth);
}

} // namespace CompactHistory
