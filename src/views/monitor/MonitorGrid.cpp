/*
 * Works out columns first, then the rows they lead to, then the panel height from the rows; the
 * divider tests take a panel's index in row-by-row order.
 */
#include "views/monitor/MonitorGrid.h"

#include <algorithm>
#include <cmath>

namespace MonitorGrid {

namespace {

constexpr double columnWidth = 480;
constexpr double smallestPanel = 200;

} // namespace

double panelHeight(double available, int rows)
{
    // With two rows, a height of 900 gives 450 each, while 300 gives 200 and overflows the area.
    return rows <= 1 ? available : std::max(available / 2, smallestPanel);
}

Layout layout(QSizeF area, int count, int layoutColumns)
{
    const int shown = std::max(count, 1);
    const int byWidth = std::max(int(std::floor(area.width() / columnWidth)), 1);
    Layout grid;
    // A zero would divide by zero below.
    grid.columns = std::max(std::min({shown, byWidth, layoutColumns}), 1);
    // Rounds up: 5 panels in 2 columns make (5 + 1) / 2 = 3 rows.
    grid.rows = (shown + grid.columns - 1) / grid.columns;
    grid.panelHeight = panelHeight(area.height(), grid.rows);
    return grid;
}

bool leadingDivider(int index, int columns)
{
    return index % std::max(columns, 1) != 0;
}

bool topDivider(int index, int columns)
{
    return index >= columns;
}

} // namespace MonitorGrid
