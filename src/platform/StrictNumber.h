#pragma once

#include <QJsonValue>
#include <QStringView>
#include <optional>

// Reads a number from its text form: the whole text must be one decimal literal
// (optional sign, digits with an optional fraction, optional exponent) and the
// value must be finite. Surrounding blanks, hex, "inf" and "nan" are refused.
namespace StrictNumber {

namespace detail {

// Plain decimals of up to 15 digits are exact as integers, and so are the powers of ten
// up to 10^15: one division then gives the correctly rounded value. Inline because quote
// lines carry thousands of such fields; anything else goes to the full reader.
template <typename Char>
inline std::optional<double> shortDecimal(const Char *s, size_t size)
{
    static constexpr double powers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    if (size == 0 || size > 17)
        return std::nullopt;
    const bool negative = s[0] == '-';
    const size_t firstDigit = (negative || s[0] == '+') ? 1 : 0;
    quint64 mantissa = 0;
    size_t dot = 0; // position after the point, 0 while none was seen
    for (size_t i = firstDigit; i < size; ++i) {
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
    const double value = double(mantissa) / powers[dot ? size - dot : 0];
    return negative ? -value : value;
}

std::optional<double> parseLiteral(QStringView text);

} // namespace detail

inline std::optional<double> parse(QStringView text)
{
    if (const auto quick = detail::shortDecimal(text.utf16(), size_t(text.size())))
        return quick;
    return detail::parseLiteral(text);
}

std::optional<double> parse(QByteArrayView text);

// A JSON number and a JSON text with the same digits read alike; any other JSON type gives none.
std::optional<double> fromJson(const QJsonValue &value);

// The text form of a JSON value as the services write it: strings as they stand,
// numbers in their shortest round-trip form; none for other types.
std::optional<QString> textForm(const QJsonValue &value);

} // namespace StrictNumber
