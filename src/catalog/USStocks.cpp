#include "catalog/USStocks.h"

#include "platform/FixedDate.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace USStocks {

std::optional<QString> symbol(QStringView text)
{
    static const QRegularExpression ticker(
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
    QTime clock;
    int offsetSeconds = 0;
};

// Read by hand: Qt's own zone-abbreviation parsing gives wrong offsets. Like a
// POSIX-locale formatter, EST and EDT are fixed offsets whatever the date.
std::optional<USTime> readUSTime(const QString &text)
{
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QStringLiteral("([A-Za-z]{3}) ([0-9]{1,2}) ([0-9]{1,2}):([0-9]{2})([AaPp][Mm]) ([A-Z]{3})")));
    static const QStringList months =
        QStringLiteral("jan feb mar apr may jun jul aug sep oct nov dec").split(u' ');
    const auto match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;

    USTime result;
    result.month = int(months.indexOf(match.captured(1).toLower())) + 1;
    result.day = match.captured(2).toInt();
    const int hour12 = match.captured(3).toInt();
    const int minute = match.captured(4).toInt();
    const bool pm = match.captured(5).toLower() == u"pm";
    const QString zone = match.captured(6);
    if (result.month == 0 || hour12 < 1 || hour12 > 12 || minute > 59)
        return std::nullopt;
    if (zone == u"EST")
        result.offsetSeconds = -5 * 3600;
    else if (zone == u"EDT")
        result.offsetSeconds = -4 * 3600;
    else
        return std::nullopt;
    result.clock = QTime(hour12 % 12 + (pm ? 12 : 0), minute);
    return result;
}

} // namespace

std::optional<QString> regularStamp(const QString &text, const QString &source)
{
    const auto reference = FixedDate::parseStamp(source, FixedDate::shanghai());
    if (!reference)
        return std::nullopt;
    const auto usTime = readUSTime(text);
    if (!usTime)
        return std::nullopt;
    // The source reads strictly, so its first four characters are the year.
    const int year = source.first(4).toInt();
    const QTimeZone zone(usTime->offsetSeconds);
    for (int candidate : {year, year - 1}) {
        const QDate day(candidate, usTime->month, usTime->day);
        if (!day.isValid())
            continue;
        const QDateTime instant(day, usTime->clock, zone);
        const qint64 before = instant.secsTo(*reference);
        if (before >= -300 && before < 31'968'000)
            return FixedDate::formatStamp(instant, FixedDate::shanghai());
    }
    return std::nullopt;
}

} // namespace USStocks
