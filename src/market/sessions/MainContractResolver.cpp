/*
 * Reads product letters and delivery months out of contract codes and gives the Beijing date of an
 * instant. deliveryMonth checks a code with isDeliveryCode, cuts off its letters with prefix and
 * uses the as-of day to settle the decade of a three-digit code.
 */
#include "market/sessions/MainContractResolver.h"

#include "platform/FixedDate.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTextBoundaryFinder>

namespace MainContractResolver {

bool isDeliveryCode(QStringView code)
{
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Z]{1,3}[0-9]{3,4}")));
    if (!pattern.match(code).hasMatch())
        return false;
    // The pattern lets RB2513 through; the month test turns it down.
    const int month = code.last(2).toInt();
    return month >= 1 && month <= 12;
}

QString prefix(QStringView code)
{
    // Walks whole characters: a letter keeps the marks combined with it.
    const QString text = code.toString();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    // toNextBoundary gives -1 past the end, which stops the loop when the whole text is letters.
    for (qsizetype next = finder.toNextBoundary(); next > 0; next = finder.toNextBoundary()) {
        const char32_t first = QStringView(text).sliced(end, next - end).toUcs4().constFirst();
        if (!QChar::isLetter(first) && QChar::category(first) != QChar::Number_Letter)
            break;
        end = next;
    }
    return text.first(end);
}

QString today()
{
    return today(QDateTime::currentDateTimeUtc());
}

QString today(const QDateTime &now)
{
    return FixedDate::formatDay(now.toTimeZone(FixedDate::shanghai()).date());
}

std::optional<int> deliveryMonth(QStringView code, QStringView asOfDay)
{
    static const QRegularExpression integer(QRegularExpression::anchoredPattern(QStringLiteral("[+-]?[0-9]+")));
    if (!isDeliveryCode(code))
        return std::nullopt;
    const QStringView yearText = asOfDay.left(4);
    if (!integer.match(yearText).hasMatch())
        return std::nullopt;
    const int year = yearText.toInt();
    const int month = code.last(2).toInt();
    const QStringView digits = code.sliced(prefix(code).size());
    const int yearDigits = digits.chopped(2).toInt();

    int deliveryYear = 2000 + yearDigits;
    // As of 2025, SR505 gives 2020 + 5 and so 202505. As of 2029, SR301 first gives 2023, which is
    // below 2024, and moves on to 203301.
    if (digits.size() == 3) {
        deliveryYear = year / 10 * 10 + yearDigits;
        if (deliveryYear < year - 5)
            deliveryYear += 10;
    }
    return deliveryYear * 100 + month;
}

} // namespace MainContractResolver
