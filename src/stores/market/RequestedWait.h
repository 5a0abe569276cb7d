#pragma once

#include <chrono>
#include <exception>

// The wait the service asked for with a failed request, kept within a year so that an absurd
// answer still gives a time; zero for every other failure.
std::chrono::milliseconds requestedWait(const std::exception_ptr &error);
