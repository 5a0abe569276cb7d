#include "stores/market/LiveRefreshCadence.h"

#include <algorithm>

double LiveRefreshCadence::delay(const QDateTime &started, const QDateTime &now)
{
    // In whole milliseconds: seconds since 1970 as doubles would blur the fraction.
    const qint64 start = started.toMSecsSinceEpoch();
    const qint64 nextSecond = start - (start % 1000 + 1000) % 1000 + 1000;
    return std::max(double(nextSecond - now.toMSecsSinceEpoch()) / 1000.0, 0.05);
}
