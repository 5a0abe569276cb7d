#include "market/theme/PriceFormat.h"

#include <charconv>
#include <cmath>
#include <string>

QString price(std::optional<double> value, int decimals)
{
    if (!value || !std::isfinite(*value) || !(*value > 0))
        return QStringLiteral("—");
    // printf's rounding (the exact binary value, ties to even) in the C locale, whatever the
    // process locale; a negative precision means printf's default of 6.
    const int precision = decimals < 0 ? 6 : decimals;
    std::string text(std::size_t(precision) + 320, '\0'); // 309 integer digits at most
    const auto written = std::to_chars(text.data(), text.data() + text.size(), *value, std::chars_format::fixed, precision);
    return QString::fromLatin1(text.data(), written.ptr - text.data());
}
