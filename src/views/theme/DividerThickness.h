#pragma once

#include <algorithm>

// A divider is one device pixel thick, in device-independent pixels: 1 on a standard screen,
// 0.5 on a 2x screen, and never more than 1 (a scale below 1, or none reported, gives 1).
inline double dividerThickness(double scale)
{
    return 1.0 / std::max(scale, 1.0);
}
