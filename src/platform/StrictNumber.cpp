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
    if (intDigits + fracDigits == 0)
        return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        size_t expDigits = 0;
        while (i < s.size() && isDigit(s[i])) { ++i; ++expDigits; }
        if (expDigits == 0)
            return false;
    }
    return i == s.size();
}

// Plain decimals of up to 15 digits are exact as integers, and so are the powers of ten
// up to 10^22: one division then gives the correctly rounded value without from_chars.
template <typename Char>
std::optional<double> parseShortDecimal(const Char *s, size_t size)
{
    static constexpr double powers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    if (size == 0 || size > 17)
        return std::nullopt;
    size_t i = 0;
    const bool negative = s[0] == '-';
    if (negative || s[0] == '+')
        i = 1;
    const size_t firstDigit = i;
    quint64 mantissa = 0;
    size_t dot = 0; // position after the point, 0 while none was seen
    for (; i < size; ++i) {
        const unsigned digit = unsigned(s[i]) - unsigned('0');
        if (digit < 10)
            mantissa = mantissa * 10 + digit;
        else if (s[i] == '.' && dot == 0)
            dot = i + 1;
        else
            return std::nullopt;
    }
    const size_t digits = size - firstDigit - (dot ? 1 : 0);
    if (digits == 0 || digits > 15)
        return std::nullopt;
    const size_t fraction = dot ? size - dot : 0;
    const double value = double(mantissa) / powers[fraction];
    return negative ? -value : value;
}

} // namespace

std::optional<double> parse(QByteArrayView text)
{
    std::string_view s(text.data(), size_t(text.size()));
    if (const auto quick = parseShortDecimal(s.data(), s.size()))
        return quick;
    if (!isDecimalLiteral(s))
        return std::nullopt;
    // from_chars does not take a leading '+'.
    if (s.front() == '+')
        s.remove_prefix(1);
    double value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<double> parse(QStringView text)
{
    if (const auto quick = parseShortDecimal(text.utf16(), size_t(text.size())))
        return quick;
    // A decimal literal is plain ASCII and short; anything else fails the shape check anyway.
    char buffer[64];
    if (text.size() >= qsizetype(sizeof buffer))
        return parse(QByteArrayView(text.toLatin1()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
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
