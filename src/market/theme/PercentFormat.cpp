#include "market/theme/PercentFormat.h"

#include "market/theme/FixedPoint.h"

#include <cmath>

QString signedPercent(double percent)
{
    // printf's "+" flag: a sign for every value, the minus of -0.0 included.
    const QString digits = fixedPoint(percent, 2);
    return (std::signbit(percent) ? digits : QLatin1Char('+') + digits) + QLatin1Char('%');
}
