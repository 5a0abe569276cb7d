/*
 * Reads the candle count fields as typed and writes counts back as text. parse trims each text,
 * reads it as a signed 64-bit integer and checks the range last, over the whole list, so a caller
 * gets four counts in range or nothing at all. texts and defaultTexts supply what the fields show.
 */
#include "views/monitor/MonitorCandleCounts.h"

#include <algorithm>
#include <limits>

namespace MonitorCandleCounts {

namespace {

constexpr qint64 fewest = 30;
constexpr qint64 most = 1'000'000;
constexpr int fields = 4;

// Spaces of any width and tabs; line breaks are not trimmed.
bool isBlank(QChar ch)
{
    return ch == u'\t' || ch.category() == QChar::Separator_Space;
}

QStringView trimmed(QStringView text)
{
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

// An optional sign, then ASCII digits only, within 64 bits.
std::optional<qint64> integer(QStringView text)
{
    bool negative = false;
    if (!text.isEmpty() && (text.front() == u'+' || text.front() == u'-')) {
        negative = text.front() == u'-';
        text = text.sliced(1);
    }
    if (text.isEmpty())
        return std::nullopt;
    // Accumulated negatively: the most negative value has no positive twin.
    qint64 value = 0;
    constexpr qint64 lowest = std::numeric_limits<qint64>::min();
    for (const QChar ch : text) {
        // Digits outside ASCII, such as full-width ones, fail here, and so does a grouping comma.
        if (ch < u'0' || ch > u'9')
            return std::nullopt;
        const int digit = ch.unicode() - u'0';
        // Tested before the multiplication, because signed overflow is undefined. At value
        // -922337203685477580, digit 8 gives exactly that limit and passes, landing on the lowest
        // value; digit 9 gives the limit -922337203685477579 and fails.
        if (value < (lowest + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
    }
    if (negative)
        return value;
    if (value == lowest)
        return std::nullopt;
    return -value;
}

} // namespace

std::optional<QList<qint64>> parse(const QStringList &texts)
{
    QList<qint64> counts;
    // An unreadable text adds nothing: "240", "x", "240", "240" leave three counts, which the size
    // test below rejects.
    for (const QString &text : texts)
        if (const std::optional<qint64> count = integer(trimmed(text)))
            counts.append(*count);
    if (counts.size() != fields
        || !std::all_of(counts.cbegin(), counts.cend(), [](qint64 count) { return count >= fewest && count <= most; }))
        return std::nullopt;
    return counts;
}

QStringList texts(const QList<qint64> &counts)
{
    QStringList result;
    for (const qint64 count : counts)
        result.append(QString::number(count));
    return result;
}

QStringList defaultTexts()
{
    return QStringList(fields, QStringLiteral("240"));
}

QString invalidText()
{
    return QStringLiteral("请输入 30 至 1,000,000 之间的整数。");
}

} // namespace MonitorCandleCounts
