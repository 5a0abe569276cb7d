#pragma once

#include <algorithm>

// The longest a quote service's own wait is honoured: none needs more than ten minutes, and
// one answer asking for years (or for a date decades ahead) must not stop every request for good.
inline constexpr double longestServiceWait = 600;

// A wait a service asked for, in seconds: at most the longest; 0 when it is no positive number.
inline double boundedServiceWait(double seconds)
{
    return seconds > 0 ? std::min(seconds, longestServiceWait) : 0;
}
