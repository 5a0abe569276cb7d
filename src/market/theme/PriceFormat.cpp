#include "market/theme/PriceFormat.h"

#include "market/theme/FixedPoint.h"

#include <cmath>
#include <string>

QString price(std::optional<double> value, int decimals)
{
    if (!value || !std::isfinite(*value) || !(*value > 0))
        return QStringLiteral("—");
    // A negative precision means printf's default of 6.
    return fixedPoint(*value, decimals < 0 ? 6 : decimals);
}
