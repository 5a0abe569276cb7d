#include "platform/InternetDateTime.h"

#include "platform/FixedDate.h"

#include <QRegularExpression>
#include <QStringBuilder>

#include <algorithm>
#include <iterator>

namespace InternetDateTime {

std::optional<QDateTime> parseWithFraction(QStringView text)
{
    // Qt's ISO reader also takes a time without fraction or zone: the shape is checked first.
    // One per thread: a QRegularExpression is reentrant, not thread-safe, and worker threads check catalog rows.
    static thread_local const QRegularExpression shape(QRegularExpression::anchoredPattern(
        QStringLiteral("[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}\\.[0-9]+(Z|[+-][0-9]{2}:[0-9]{2})")));
    if (!shape.match(text).hasMatch())
        return std::nullopt;
    const QDateTime parsed = QDateTime::fromString(text.toString(), Qt::ISODateWithMs);
    if (!parsed.isValid())
        return std::nullopt;
    return parsed;
}

std::optional<QDateTime> parseHttpDate(QStringView text)
{
    static const QStringView weekdays[] = {u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat", u"Sun"};
    static const std::pair<QStringView, QStringView> months[] = {
        {u"Jan", u"01"}, {u"Feb", u"02"}, {u"Mar", u"03"}, {u"Apr", u"04"}, {u"May", u"05"}, {u"Jun", u"06"},
        {u"Jul", u"07"}, {u"Aug", u"08"}, {u"Sep", u"09"}, {u"Oct", u"10"}, {u"Nov", u"11"}, {u"Dec", u"12"}};
    if (text.size() != 29 || text.sliced(3, 2) != u", " || text[7] != u' ' || text[11] != u' ' || text[16] != u' '
        || text.sliced(25) != u" GMT")
        return std::nullopt;
    if (std::find(std::begin(weekdays), std::end(weekdays), text.first(3)) == std::end(weekdays))
        return std::nullopt;
    const auto month = std::find_if(std::begin(months), std::end(months),
                                    [&](const auto &entry) { return entry.first == text.sliced(8, 3); });
    if (month == std::end(months))
        return std::nullopt;
    const auto day = FixedDate::parseDay(QString(text.sliced(12, 4) % u'-' % month->second % u'-' % text.sliced(5, 2)));
    const auto time = FixedDate::parseClock(text.sliced(17, 8));
    if (!day || !time)
        return std::nullopt;
    // Always GMT: never through the local zone, where a daylight-saving change skips an hour of times.
    return QDateTime(*day, *time, Qt::UTC);
}

} // namespace InternetDateTime
