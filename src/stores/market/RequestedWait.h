#pragma once

#include <chrono>
#include <exception>

// The wait the service asked for with a failed request, within the longest a service's wait
// is honoured; zero for every other failure.
std::chrono::milliseconds requestedWait(const std::exception_ptr &error);
