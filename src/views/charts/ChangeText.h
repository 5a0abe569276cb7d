#pragma once

#include "market/theme/FixedPoint.h"

#include <QString>

// printf's "%+.2f%%": the sign always written, two decimals, a percent sign.
inline QString signedPercent(double percent)
{
    const QString digits = fixedPoint(percent, 2);
    return (digits.startsWith(u'-') ? digits : u'+' + digits) + u'%';
}
