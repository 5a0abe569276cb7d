#include "platform/FixedDate.h"

#include "platform/CivilDate.h"

#include <algorithm>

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

namespace {

// A strict "yyyy-MM-dd HH:mm:ss" as plain numbers: quote lines read one each, so the
// calendar and zone objects are built only where the zone rules are needed.
struct WallClock
{
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;

    QDate date() const { return QDate(year, month, day); }
    QTime clock() const { return QTime(hour, minute, second); }
    qint64 secondsSinceEpoch() const
    {
        return CivilDate::daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
    }
};

std::optional<WallClock> readWallClock(QStringView text)
{
    if (text.size() != 19 || text[4] != u'-' || text[7] != u'-' || text[10] != u' ' || text[13] != u':'
        || text[16] != u':')
        return std::nullopt;
    const WallClock wall{digits(text, 0, 4),  digits(text, 5, 2),  digits(text, 8, 2),
                         digits(text, 11, 2), digits(text, 14, 2), digits(text, 17, 2)};
    if (std::min({wall.hour, wall.minute, wall.second}) < 0 || wall.hour > 23 || wall.minute > 59 || wall.second > 59
        || !QDate::isValid(wall.year, wall.month, wall.day))
        return std::nullopt;
    return wall;
}

bool hasFixedOffset(const WallClock &wall, const QTimeZone &zone)
{
    return wall.year >= 1992 && zone == shanghai();
}

std::optional<QDateTime> zonedInstant(const WallClock &wall, const QTimeZone &zone)
{
    QDateTime instant(wall.date(), wall.clock(), zone);
    if (!instant.isValid() || instant.time() != wall.clock())
        return std::nullopt;
    return instant;
}

// Instants over which a zone keeps one offset; `to` is excluded, so the default holds none.
struct OffsetSpan
{
    qint64 from = 0;
    qint64 to = 0;
    int offset = 0;
};

// The span around an instant: from the transition before it, when that one already set
// this offset, up to the next transition.
OffsetSpan offsetSpanAround(qint64 seconds, const QTimeZone &zone)
{
    const QDateTime at = QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
    OffsetSpan span{seconds, seconds + 1, zone.offsetFromUtc(at)};
    const QTimeZone::OffsetData before = zone.previousTransition(at);
    if (before.atUtc.isValid() && before.offsetFromUtc == span.offset)
        span.from = before.atUtc.toSecsSinceEpoch();
    const QTimeZone::OffsetData after = zone.nextTransition(at);
    if (after.atUtc.isValid())
        span.to = after.atUtc.toSecsSinceEpoch();
    return span;
}

int offsetAt(qint64 seconds, const QTimeZone &zone)
{
    if (seconds >= shanghaiFixedSince && zone == shanghai())
        return shanghaiOffset;
    // The zone rules are slow to consult and change a few times a year at most: the span
    // of the last answer serves the stamps that follow it.
    thread_local QTimeZone spanZone;
    thread_local OffsetSpan span;
    if (!(zone == spanZone) || seconds < span.from || seconds >= span.to) {
        spanZone = zone;
        span = offsetSpanAround(seconds, zone);
    }
    return span.offset;
}

} // namespace

std::optional<QDateTime> parseStamp(QStringView text, const QTimeZone &zone)
{
    const auto wall = readWallClock(text);
    if (!wall)
        return std::nullopt;
    if (hasFixedOffset(*wall, zone))
        return QDateTime::fromSecsSinceEpoch(wall->secondsSinceEpoch() - shanghaiOffset, Qt::OffsetFromUTC,
                                             shanghaiOffset);
    return zonedInstant(*wall, zone);
}

std::optional<qint64> parseStampSeconds(QStringView text, const QTimeZone &zone)
{
    const auto wall = readWallClock(text);
    if (!wall)
        return std::nullopt;
    if (hasFixedOffset(*wall, zone))
        return wall->secondsSinceEpoch() - shanghaiOffset;
    const auto instant = zonedInstant(*wall, zone);
    if (!instant)
        return std::nullopt;
    return instant->toSecsSinceEpoch();
}

QString formatStamp(const QDateTime &instant, const QTimeZone &zone)
{
    return formatStamp(instant.toSecsSinceEpoch(), zone);
}

QString formatStamp(qint64 secondsSinceEpoch, const QTimeZone &zone)
{
    return formatLocalSeconds(secondsSinceEpoch + offsetAt(secondsSinceEpoch, zone));
}

} // namespace FixedDate
