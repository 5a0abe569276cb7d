/*
 * Works out the vertical scale of an intraday plot as a lower bound and a spread. It first gathers
 * the extremes of prices and averages, then takes the larger distance from the centre for both
 * sides, so the centre lies halfway up.
 */
#include "views/charts/IntradayPriceScale.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double headroom = 1.08;
constexpr double minimumBand = 0.001;

} // namespace

std::optional<double> usableReference(std::optional<double> reference)
{
    if (reference && std::isfinite(*reference))
        return reference;
    return std::nullopt;
}

IntradayPriceScale IntradayPriceScale::of(const QList<IntradayTimelineSample> &samples,
                                          std::optional<double> reference)
{
    bool any = false;
    double minimum = 0;
    double maximum = 0;
    const auto include = [&](double value) {
        minimum = any ? std::min(minimum, value) : value;
        maximum = any ? std::max(maximum, value) : value;
        any = true;
    };
    for (const IntradayTimelineSample &sample : samples)
        include(sample.point.price);
    for (const IntradayTimelineSample &sample : samples)
        if (sample.point.average)
            include(*sample.point.average);

    const double centre = reference ? *reference : any ? (minimum + maximum) / 2 : 1.0;
    const double deviation = any ? std::max(std::abs(maximum - centre), std::abs(minimum - centre)) : 0.0;
    // Prices from 9.9 to 10.5 around a reference of 10 deviate by at most 0.5, so the half range
    // is 0.54, and the scale starts at 9.46 with a spread of 1.08.
    double halfRange = std::max(deviation * headroom, std::abs(centre) * minimumBand);
    // A centre of 0 with nothing off it would leave no range to divide by.
    if (!(halfRange > 0))
        halfRange = minimumBand;
    return {centre - halfRange, 2 * halfRange};
}
