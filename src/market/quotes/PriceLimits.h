#pragma once

#include <optional>

// The day's limit-up and limit-down prices.
struct PriceLimits
{
    double upper = 0;
    double lower = 0;

    // Whether the price sits at the upper limit, allowing for floating-point noise.
    bool isUpperLimit(double price) const;

    // Limits only when all three are finite and positive and lower < reference < upper.
    static std::optional<PriceLimits> validated(double upper, double lower, double reference);

    bool operator==(const PriceLimits &) const = default;
};
