#include "stores/market/RequestedWait.h"

#include "sources/gate/OrvelRequestFailure.h"
#include "sources/gate/ServiceWait.h"

#include <cmath>

std::chrono::milliseconds requestedWait(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const OrvelRequestFailure &failure) {
        // Rounded up: a retry a fraction of a millisecond early is refused as still waiting.
        return std::chrono::milliseconds(qint64(std::ceil(boundedServiceWait(failure.retryAfter) * 1000)));
    } catch (...) {
        return {};
    }
}
