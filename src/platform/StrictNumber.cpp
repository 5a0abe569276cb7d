/*
 * Reads decimal text in two stages: a short plain decimal is settled by the inline reader from the
 * header, and anything else must pass a hand-written shape check before from_chars converts it.
 * UTF-16 text that the inline reader declined is narrowed to bytes and joins the same path. The
 * JSON helpers accept numbers and strings and give none for other types.
 */
#include "platform/StrictNumber.h"

#include <QLocale>

#include <charconv>
#include <cmath>

namespace StrictNumber {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Validates the literal's shape by hand so that from_chars' own leniency
// (hex floats, "inf", "nan") never applies.
bool isDecimalLiteral(std::string_view s)
{
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    size_t intDigits = 0;
    while (i < s.size() && isDigit(s[i])) { ++i; ++intDigits; }
    size_t fracDigits = 0;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) { ++i; ++fracDigits; }
    }
    // Digits on one side of the point are enough: "5." and ".5" pass, while "." and "+" stop here.
    if (intDigits + fracDigits == 0)
        return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        size_t expDigits = 0;
        while (i < s.size() && isDigit(s[i])) { ++i; ++expDigits; }
        // An exponent mark must be followed by a digit, so "1e" and "1e+" are refused.
        if (expDigits == 0)
            return false;
    }
    return i == s.size();
}

} // namespace

std::optional<double> parse(QByteArrayView text)
{
    std::string_view s(text.data(), size_t(text.size()));
    if (double quick; detail::readShortDecimal(s.data(), s.size(), quick))
        return quick;
    if (!isDecimalLiteral(s))
        return std::nullopt;
    // from_chars does not take a leading '+'.
    if (s.front() == '+')
        s.remove_prefix(1);
    double value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // A well-formed literal can still be out of range: "1e999" passes the shape check and is
    // refused here.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<double> detail::parseLiteral(QStringView text)
{
    // A decimal literal is plain ASCII and short; anything else fails the shape check anyway.
    char buffer[64];
    if (text.size() >= qsizetype(sizeof buffer))
        return parse(QByteArrayView(text.toLatin1()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // Tested before the narrowing, which keeps just the low byte: U+0131 would otherwise turn
        // into 0x31, the digit 1.
        if (c > 0x7f)
            return std::nullopt;
        buffer[i] = char(c);
    }
    return parse(QByteArrayView(buffer, text.size()));
}

std::optional<QString> textForm(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    return std::nullopt;
}

std::optional<double> fromJson(const QJsonValue &value)
{
    if (value.isDouble()) {
        const double d = value.toDouble();
        return std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
    }
    if (value.isString())
        return parse(QStringView(value.toString()));
    return std::nullopt;
}

} // namespace StrictNumber
