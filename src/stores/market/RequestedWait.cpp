#include "stores/market/RequestedWait.h"

#include "sources/gate/OrvelRequestFailure.h"

#include <algorithm>
#include <cmath>

std::chrono::milliseconds requestedWait(const std::exception_ptr &error)
{
    constexpr double longestSeconds = 86'400.0 * 365;
    try {
        std::rethrow_exception(error);
    } catch (const OrvelRequestFailure &failure) {
        if (!std::isfinite(failure.retryAfter))
            return {};
        return std::chrono::milliseconds(std::llround(std::clamp(failure.retryAfter, 0.0, longestSeconds) * 1000));
    } catch (...) {
        return {};
    }
}
