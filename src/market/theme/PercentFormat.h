#pragma once

#include <QString>

// A change in percent as "%+.2f%%" writes it: always signed, two decimals, printf rounding,
// whatever the user's locale ("+0.10%", "-0.00%").
QString signedPercent(double percent);
