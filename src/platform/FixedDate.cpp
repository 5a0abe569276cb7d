#include "platform/FixedDate.h"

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
    QDateTime instant(*day, *clock, zone);
    if (!instant.isValid() || instant.time() != *clock)
        return std::nullopt;
    return instant;
}

QString formatStamp(const QDateTime &instant, const QTimeZone &zone)
{
    const QDateTime local = instant.toTimeZone(zone);
    const QDate d = local.date();
    const QTime t = local.time();
    return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", d.year(), d.month(), d.day(),
                             t.hour(), t.minute(), t.second());
}

} // namespace FixedDate
