#include "market/instruments/USStocks.h"

#include "platform/CivilDate.h"
#include "platform/FixedDate.h"

#include <QRegularExpression>
#include <algorithm>

namespace USStocks {

std::optional<QString> symbol(QStringView text)
{
    // One per thread: a QRegularExpression is reentrant, not thread-safe, and worker threads check catalog rows.
    static thread_local const QRegularExpression ticker(
        QRegularExpression::anchoredPattern(QStringLiteral("[a-z][a-z0-9]{0,9}([$-][a-z0-9]{1,5})?")));
    QString code = text.toString().toLower();
    code.replace(u'.', u'$');
    if (!ticker.match(code).hasMatch())
        return std::nullopt;
    return QStringLiteral("gb_") + code;
}

namespace {

// A US quote time without its year: month, day, wall-clock time and the fixed UTC
// offset named by the zone abbreviation.
struct USTime
{
    int month = 0;
    int day = 0;
    int secondsOfDay = 0;
    int offsetSeconds = 0;
};

// Reads a run of 1 to `most` ASCII digits at `pos`; -1 when there is none.
int readNumber(QStringView text, qsizetype &pos, int most)
{
    int value = 0, count = 0;
    while (pos < text.size() && count < most && text[pos] >= u'0' && text[pos] <= u'9') {
        value = value * 10 + (text[pos].unicode() - u'0');
        ++pos;
        ++count;
    }
    return count == 0 ? -1 : value;
}

bool expect(QStringView text, qsizetype &pos, QChar c)
{
    if (pos >= text.size() || text[pos] != c)
        return false;
    ++pos;
    return true;
}

// "MMM d[d] h[h]:mm{AM|PM} {EST|EDT}", read by hand: Qt's own zone-abbreviation parsing
// gives wrong offsets. Like a POSIX-locale formatter, EST and EDT are fixed offsets
// whatever the date; the month and the AM/PM marker ignore case.
std::optional<USTime> readUSTime(QStringView text)
{
    static constexpr char months[] = "janfebmaraprmayjunjulaugsepoctnovdec";
    if (text.size() < 3)
        return std::nullopt;
    // ASCII letters only; OR-ing 0x20 lower-cases them and leaves no other character a letter.
    char name[3];
    for (int i = 0; i < 3; ++i) {
        const char16_t c = text[i].unicode() | 0x20;
        if (c < u'a' || c > u'z')
            return std::nullopt;
        name[i] = char(c);
    }
    USTime result;
    for (int m = 0; m < 12; ++m)
        if (std::equal(name, name + 3, months + 3 * m))
            result.month = m + 1;
    qsizetype pos = 3;
    if (result.month == 0 || !expect(text, pos, u' '))
        return std::nullopt;
    result.day = readNumber(text, pos, 2);
    if (result.day < 0 || !expect(text, pos, u' '))
        return std::nullopt;
    const int hour12 = readNumber(text, pos, 2);
    if (hour12 < 1 || hour12 > 12 || !expect(text, pos, u':'))
        return std::nullopt;
    const qsizetype minuteStart = pos;
    const int minute = readNumber(text, pos, 2);
    if (pos - minuteStart != 2 || minute > 59 || pos + 2 > text.size())
        return std::nullopt;
    const QStringView marker = text.sliced(pos, 2);
    const bool pm = marker.compare(u"pm", Qt::CaseInsensitive) == 0;
    if (!pm && marker.compare(u"am", Qt::CaseInsensitive) != 0)
        return std::nullopt;
    pos += 2;
    if (!expect(text, pos, u' '))
        return std::nullopt;
    const QStringView zone = text.sliced(pos);
    if (zone == u"EST")
        result.offsetSeconds = -5 * 3600;
    else if (zone == u"EDT")
        result.offsetSeconds = -4 * 3600;
    else
        return std::nullopt;
    result.secondsOfDay = (hour12 % 12 + (pm ? 12 : 0)) * 3600 + minute * 60;
    return result;
}

} // namespace

std::optional<SourceStamp> SourceStamp::read(QStringView source)
{
    const auto seconds = FixedDate::parseStampSeconds(source, FixedDate::shanghai());
    if (!seconds)
        return std::nullopt;
    // The source read strictly, so its first four characters are the year's digits.
    int year = 0;
    for (qsizetype i = 0; i < 4; ++i)
        year = year * 10 + (source[i].unicode() - u'0');
    return SourceStamp{*seconds, year};
}

std::optional<qint64> regularInstant(QStringView text, const SourceStamp &source)
{
    const auto usTime = readUSTime(text);
    if (!usTime)
        return std::nullopt;
    for (int candidate : {source.year, source.year - 1}) {
        if (!QDate::isValid(candidate, usTime->month, usTime->day))
            continue;
        const qint64 wallSeconds =
            CivilDate::daysFromCivil(candidate, usTime->month, usTime->day) * 86400 + usTime->secondsOfDay;
        const qint64 instant = wallSeconds - usTime->offsetSeconds;
        const qint64 before = source.seconds - instant;
        if (before >= -300 && before < 31'968'000)
            return instant;
    }
    return std::nullopt;
}

std::optional<QString> regularStamp(QStringView text, const SourceStamp &source)
{
    const auto instant = regularInstant(text, source);
    if (!instant)
        return std::nullopt;
    return FixedDate::formatStamp(*instant, FixedDate::shanghai());
}

std::optional<qint64> regularInstant(QStringView text, QStringView source)
{
    const auto reference = SourceStamp::read(source);
    if (!reference)
        return std::nullopt;
    return regularInstant(text, *reference);
}

std::optional<QString> regularStamp(QStringView text, QStringView source)
{
    const auto reference = SourceStamp::read(source);
    if (!reference)
        return std::nullopt;
    return regularStamp(text, *reference);
}

} // namespace USStocks
