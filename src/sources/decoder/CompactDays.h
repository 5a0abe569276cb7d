#pragma once

#include <QString>

// The day index of compact-history payloads: day 0 is 1990-12-19 (a Wednesday), counted in
// whole calendar days without a time zone.
namespace CompactHistory {

// Advances by `steps` trading days, skipping Saturday and Sunday; steps <= 0 leave the day.
// The weekday comes from the truncated remainder, as the service decodes it, so negative
// indices never skip a weekend.
qint64 weekdayStep(qint64 day, qint64 steps);

// Advances by `steps` open days of the 7-bit weekday mask (bit 0 Sunday … bit 6 Saturday;
// 0 stands for Monday to Friday). The weekday is the truncated remainder of day + 3, so
// before day -3 only -10, -17, … can be open, as Sundays.
qint64 maskedStep(qint64 day, qint64 steps, int mask);

// "yyyy-MM-ddT00:00:00.000Z" of the day; a day after 9999-12-31 throws Malformed.
QString dateText(qint64 day);

} // namespace CompactHistory
