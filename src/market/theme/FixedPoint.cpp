#include "market/theme/FixedPoint.h"

#include <algorithm>
#include <charconv>
#include <string>

QString fixedPoint(double value, int decimals)
{
    decimals = std::max(decimals, 0);
    // Room for the 309 integer digits of the largest double, a sign, a point and the decimals.
    std::string buffer(size_t(320 + decimals), '\0');
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, decimals);
    return QString::fromLatin1(buffer.data(), qsizetype(result.ptr - buffer.data()));
}
