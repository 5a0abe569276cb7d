#pragma once

#include <QString>
#include <optional>

// A price as shown everywhere: fixed point with `decimals` digits, "." as the point,
// no grouping, whatever the user's locale; "—" when there is no usable price
// (absent, not finite, or not above 0).
QString price(std::optional<double> value, int decimals = 2);
