#pragma once

#include <QJsonValue>
#include <QStringView>

#include <cmath>
#include <limits>
#include <optional>

// Reads a number from its text form: the whole text must be one decimal literal
// (optional sign, digits with an optional fraction, optional exponent) and the
// value must be finite. Surrounding blanks, hex, "inf" and "nan" are refused.
namespace StrictNumber {

namespace detail {

template <typename Char>
struct DecimalPrefix
{
    const Char *stop; // the first character past the decimal's shape
    double value;     // NaN unless the shape holds 1 to 15 digits
};

// The plain decimal at the front of [p, end): optional sign, digits, optional point and
// digits. Up to 15 digits are exact as an integer, and so are the powers of ten up to
// 10^15: one division then gives the correctly rounded value; anything longer is left to
// the full reader. Inline, with one loop per digit run, because quote lines carry
// thousands of such fields.
template <typename Char>
inline DecimalPrefix<Char> readDecimalPrefix(const Char *p, const Char *const end)
{
    static constexpr double powers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const auto isDigit = [](Char c) { return unsigned(c) - unsigned('0') < 10; };
    const bool negative = p != end && *p == '-';
    if (p != end && (*p == '-' || *p == '+'))
        ++p;
    quint64 mantissa = 0; // wraps only on runs far longer than the 15 digits taken
    const Char *const integerStart = p;
    while (p != end && isDigit(*p))
        mantissa = mantissa * 10 + (unsigned(*p++) - unsigned('0'));
    qsizetype digits = p - integerStart;
    qsizetype fractionDigits = 0;
    if (p != end && *p == '.') {
        const Char *const fractionStart = ++p;
        while (p != end && isDigit(*p))
            mantissa = mantissa * 10 + (unsigned(*p++) - unsigned('0'));
        fractionDigits = p - fractionStart;
        digits += fractionDigits;
    }
    if (digits == 0 || digits > 15)
        return {p, std::numeric_limits<double>::quiet_NaN()};
    const double magnitude = double(mantissa) / powers[fractionDigits];
    return {p, negative ? -magnitude : magnitude};
}

// The whole text as a plain decimal of up to 15 digits; false sends anything else
// (exponents, long digit runs, no number at all) to the full reader.
template <typename Char>
inline bool readShortDecimal(const Char *s, size_t size, double &value)
{
    if (size > 17) // more than 15 digits, or not plain
        return false;
    const auto prefix = readDecimalPrefix(s, s + size);
    if (prefix.stop != s + size || std::isnan(prefix.value))
        return false;
    value = prefix.value;
    return true;
}

std::optional<double> parseLiteral(QStringView text);

} // namespace detail

inline std::optional<double> parse(QStringView text)
{
    double value;
    if (detail::readShortDecimal(text.utf16(), size_t(text.size()), value))
        return value;
    return detail::parseLiteral(text);
}

// The value, or `fallback` when the text does not read: for loops over many fields
// that want a plain double.
inline double parse(QStringView text, double fallback)
{
    double value;
    if (detail::readShortDecimal(text.utf16(), size_t(text.size()), value))
        return value;
    return detail::parseLiteral(text).value_or(fallback);
}

std::optional<double> parse(QByteArrayView text);

// A JSON number and a JSON text with the same digits read alike; any other JSON type gives none.
std::optional<double> fromJson(const QJsonValue &value);

// The text form of a JSON value as the services write it: strings as they stand,
// numbers in their shortest round-trip form; none for other types.
std::optional<QString> textForm(const QJsonValue &value);

} // namespace StrictNumber
