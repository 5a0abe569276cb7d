#pragma once

#include <QSizeF>

// The full monitor's grid of chart panels: columns by the area's width and the user's layout
// choice, rows, each panel's height and where the dividers go.
namespace MonitorGrid {

struct Layout
{
    int columns = 1;
    int rows = 1;
    double panelHeight = 0;

    bool operator==(const Layout &) const = default;
};

// One row fills the area; more rows take half of it each, never less than 200, so two rows
// fill the area and the rest is reached by scrolling.
double panelHeight(double available, int rows);

// `count` is the number of panels shown, `layoutColumns` the user's most columns. Both count
// as at least 1.
Layout layout(QSizeF area, int count, int layoutColumns);

// Every column but the first has a divider along its leading edge, every row but the first
// one along its top.
bool leadingDivider(int index, int columns);
bool topDivider(int index, int columns);

} // namespace MonitorGrid
