#pragma once

#include <QString>
#include <optional>

// A volume, turnover or open interest: "—" when absent, two decimals of 亿 from 1e8 and of
// 万 from 1e4, else whole units; printf rounding, whatever the user's locale. Negative
// values are never scaled.
QString quantity(std::optional<double> value);
