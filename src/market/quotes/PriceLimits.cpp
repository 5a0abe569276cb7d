/*
 * Checks a set of limit prices before use and tests a price against the upper one.
 */
#include "market/quotes/PriceLimits.h"

#include <algorithm>
#include <cmath>

namespace {

bool positive(double value) { return std::isfinite(value) && value > 0; }

} // namespace

bool PriceLimits::isUpperLimit(double price) const
{
    if (!positive(price) || !positive(upper))
        return false;
    // Relative tolerance with an absolute floor: an upper limit of 5000 allows 5e-7, and below 100
    // the floor of 1e-8 applies.
    return std::abs(price - upper) <= std::max(upper * 1e-10, 1e-8);
}

std::optional<PriceLimits> PriceLimits::validated(double upper, double lower, double reference)
{
    if (!positive(upper) || !positive(lower) || !positive(reference))
        return std::nullopt;
    if (!(lower < reference && reference < upper))
        return std::nullopt;
    return PriceLimits{upper, lower};
}
