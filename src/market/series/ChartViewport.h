#pragma once

namespace ChartViewport {

// The visible bar count after zooming by `steps` (positive shows fewer bars), moving
// by about 12 % of the count in multiples of ten and kept within [min(30, available), available].
double zoom(double count, int steps, int available);

} // namespace ChartViewport
