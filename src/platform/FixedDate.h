#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTimeZone>
#include <optional>

// Fixed-format stamps of the quote services, read strictly (every digit in place,
// no out-of-range field, no February 30) in an explicit time zone, never the
// machine's own zone.
namespace FixedDate {

const QTimeZone &shanghai();
const QTimeZone &newYork();

// "yyyy-MM-dd"
std::optional<QDate> parseDay(QStringView text);
QString formatDay(QDate day);

// "yyyy-MM-dd HH:mm:ss" as wall-clock time in the given zone. A wall-clock time that
// does not exist in the zone (a daylight-saving gap) gives none.
std::optional<QDateTime> parseStamp(QStringView text, const QTimeZone &zone);
// The same instant as seconds since 1970, without building a QDateTime.
std::optional<qint64> parseStampSeconds(QStringView text, const QTimeZone &zone);
QString formatStamp(const QDateTime &instant, const QTimeZone &zone);
QString formatStamp(qint64 secondsSinceEpoch, const QTimeZone &zone);

// "HH:mm:ss" or "HH:mm" read strictly; none for anything else.
std::optional<QTime> parseClock(QStringView text);

} // namespace FixedDate
