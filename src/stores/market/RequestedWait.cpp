#include "stores/market/RequestedWait.h"

#include "sources/gate/OrvelRequestFailure.h"
#include "sources/gate/ServiceWait.h"

#include <cmath>

std::chrono::milliseconds requestedWait(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const OrvelRequestFailure &failure) {
        return std::chrono::milliseconds(std::llround(boundedServiceWait(failure.retryAfter) * 1000));
    } catch (...) {
        return {};
    }
}
