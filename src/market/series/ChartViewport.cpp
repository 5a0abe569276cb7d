/*
 * Computes the bar count after a zoom; a NaN count starts from the lower bound.
 */
#include "market/series/ChartViewport.h"

#include <algorithm>
#include <cmath>

namespace ChartViewport {

double zoom(double count, int steps, int available)
{
    const double lower = available > 0 ? std::min(30, available) : 1;
    const double upper = available > 0 ? available : 1;
    const double current = std::isnan(count) ? lower : std::clamp(count, lower, upper);
    // At 200 bars 12 % is 24, a step of 20; at 50 it is 6, a step of 10, the minimum.
    const double step = std::max(10.0, 10 * std::round(current * 0.12 / 10));
    return std::clamp(current - steps * step, lower, upper);
}

} // namespace ChartViewport
