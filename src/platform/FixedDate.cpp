#include "platform/FixedDate.h"

#include "platform/CivilDate.h"

namespace FixedDate {

namespace {

// Reads `count` ASCII digits at `pos`; -1 when any is missing.
int digits(QStringView text, qsizetype pos, int count)
{
    if (pos + count > text.size())
        return -1;
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const char16_t c = text[pos + i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// China has kept UTC+8 without daylight saving since 1991, so from 1992 on a fixed
// offset gives what the zone rules give, without their cost on every quote line.
constexpr int shanghaiOffset = 8 * 3600;
constexpr qint64 shanghaiFixedSince = 694'224'000; // 1992-01-01T00:00:00Z

void putDigits(char16_t *&out, int value, int width)
{
    for (int i = width - 1; i >= 0; --i) {
        out[i] = char16_t(u'0' + value % 10);
        value /= 10;
    }
    out += width;
}

// "yyyy-MM-dd HH:mm:ss" of a count of wall-clock seconds since 1970-01-01 00:00:00.
QString formatLocalSeconds(qint64 local)
{
    qint64 days = local / 86400;
    qint64 seconds = local % 86400;
    if (seconds < 0) {
        seconds += 86400;
        --days;
    }
    const CivilDate::Date day = CivilDate::civilFromDays(days);
    QString text(19, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    putDigits(out, int(day.year), 4);
    *out++ = u'-';
    putDigits(out, day.month, 2);
    *out++ = u'-';
    putDigits(out, day.day, 2);
    *out++ = u' ';
    putDigits(out, int(seconds / 3600), 2);
    *out++ = u':';
    putDigits(out, int(seconds / 60 % 60), 2);
    *out++ = u':';
    putDigits(out, int(seconds % 60), 2);
    return text;
}

} // namespace

const QTimeZone &shanghai()
{
    static const QTimeZone zone("Asia/Shanghai");
    return zone;
}

const QTimeZone &newYork()
{
    static const QTimeZone zone("America/New_York");
    return zone;
}

std::optional<QDate> parseDay(QStringView text)
{
    if (text.size() != 10 || text[4] != u'-' || text[7] != u'-')
        return std::nullopt;
    const int y = digits(text, 0, 4), m = digits(text, 5, 2), d = digits(text, 8, 2);
    if (y < 0 || m < 0 || d < 0)
        return std::nullopt;
    const QDate day(y, m, d);
    if (!day.isValid())
        return std::nullopt;
    return day;
}

QString formatDay(QDate day)
{
    return QString::asprintf("%04d-%02d-%02d", day.year(), day.month(), day.day());
}

std::optional<QTime> parseClock(QStringView text)
{
    if (text.size() != 5 && text.size() != 8)
        return std::nullopt;
    if (text[2] != u':' || (text.size() == 8 && text[5] != u':'))
        return std::nullopt;
    const int h = digits(text, 0, 2), m = digits(text, 3, 2);
    const int s = text.size() == 8 ? digits(text, 6, 2) : 0;
    if (h < 0 || m < 0 || s < 0 || h > 23 || m > 59 || s > 59)
        return std::nullopt;
    return QTime(h, m, s);
}

std::optional<QDateTime> parseStamp(QStringView text, const QTimeZone &zone)
{
    if (text.size() != 19 || text[10] != u' ')
        return std::nullopt;
    const auto day = parseDay(text.first(10));
    const auto clock = parseClock(text.sliced(11));
    if (!day || !clock)
        return std::nullopt;
    if (day->year() >= 1992 && zone == shanghai())
        return QDateTime::fromSecsSinceEpoch(secondsSinceEpoch(*day, *clock) - shanghaiOffset, Qt::OffsetFromUTC,
                                             shanghaiOffset);
    QDateTime instant(*day, *clock, zone);
    if (!instant.isValid() || instant.time() != *clock)
        return std::nullopt;
    return instant;
}

QString formatStamp(const QDateTime &instant, const QTimeZone &zone)
{
    return formatStamp(instant.toSecsSinceEpoch(), zone);
}

QString formatStamp(qint64 secondsSinceEpoch, const QTimeZone &zone)
{
    const bool fixed = secondsSinceEpoch >= shanghaiFixedSince && zone == shanghai();
    const int offset =
        fixed ? shanghaiOffset : zone.offsetFromUtc(QDateTime::fromSecsSinceEpoch(secondsSinceEpoch, Qt::UTC));
    return formatLocalSeconds(secondsSinceEpoch + offset);
}

qint64 secondsSinceEpoch(QDate day, QTime clock)
{
    return CivilDate::daysFromCivil(day.year(), day.month(), day.day()) * 86400 + clock.msecsSinceStartOfDay() / 1000;
}

} // namespace FixedDate
