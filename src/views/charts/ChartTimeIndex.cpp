/*
 * Maps time texts to index ranges by binary search, which relies on the list being sorted.
 */
#include "views/charts/ChartTimeIndex.h"

#include <algorithm>

namespace ChartTimeIndex {

qsizetype upperBound(const QStringList &times, const QString &time)
{
    return std::upper_bound(times.cbegin(), times.cend(), time) - times.cbegin();
}

IndexRange indices(const QStringList &times, const QString &start, const QString &end)
{
    const qsizetype upper = upperBound(times, end);
    const qsizetype lower = std::lower_bound(times.cbegin(), times.cend(), start) - times.cbegin();
    // A start after the end would put lower past upper; min() makes that range empty.
    return {std::min(lower, upper), upper};
}

} // namespace ChartTimeIndex
