/*
 * Picks the unit before rounding, so 12345 gives "1.23万" but 99999999 gives "10000.00万".
 */
#include "market/theme/QuantityFormat.h"

#include "market/theme/FixedPoint.h"

QString quantity(std::optional<double> value)
{
    if (!value)
        return QStringLiteral("—");
    if (*value >= 1e8)
        return fixedPoint(*value / 1e8, 2) + u'亿';
    if (*value >= 1e4)
        return fixedPoint(*value / 1e4, 2) + u'万';
    return fixedPoint(*value, 0);
}
