#pragma once

#include <algorithm>

// A failure counter giving waits of 1, 2, 4, 8, 16, 32 and 60 seconds.
struct RefreshBackoff
{
    int failures = 0;

    double interval() const { return failures == 0 ? 1.0 : std::min(double(1 << std::min(failures, 6)), 60.0); }
    void failed() { failures = std::min(failures + 1, 6); }
    void succeeded() { failures = 0; }
};
