#include "market/theme/PriceFormat.h"

#include <cmath>

QString price(std::optional<double> value, int decimals)
{
    if (!value || !std::isfinite(*value) || !(*value > 0))
        return QStringLiteral("—");
    // QString::number is locale-independent; a negative precision means printf's default of 6.
    return QString::number(*value, 'f', decimals < 0 ? 6 : decimals);
}
