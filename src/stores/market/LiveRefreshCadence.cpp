#include "stores/market/LiveRefreshCadence.h"

#include <algorithm>

double LiveRefreshCadence::delay(const QDateTime &started, std::chrono::milliseconds elapsed)
{
    // In whole milliseconds: seconds since 1970 as doubles would blur the fraction.
    const qint64 start = started.toMSecsSinceEpoch();
    const qint64 toNextSecond = 1000 - (start % 1000 + 1000) % 1000;
    return std::max(double(toNextSecond - elapsed.count()) / 1000.0, 0.05);
}
