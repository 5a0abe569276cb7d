#pragma once

#include <QString>

// printf's "%.*f": the exact binary value rounded half to even, "." as the point, no
// grouping, whatever the process locale (Qt's own formatting rounds exact halves up).
QString fixedPoint(double value, int decimals);
