/*
 * Places three sections by trying one row, then two, then three, and returns at the first that
 * fits. The group stays at the top left and the window section at the right edge in each case; the
 * chart section is what moves.
 */
#include "views/monitor/MonitorToolbarLayout.h"

#include <algorithm>

namespace MonitorToolbarLayout {

namespace {

constexpr int firstRow = 42;
constexpr int laterRow = 36;
constexpr int sectionGap = 24;

int centredIn(int row, int height)
{
    return (row - height) / 2;
}

} // namespace

int idealWidth(QSize group, QSize chart, QSize window)
{
    // The 32 covers the 24 gap and 8 more: with widths 200, 300 and 100 the limit is 632, where
    // the chart starts at 532 - 24 - 300 = 208, 8 past the group.
    return group.width() + chart.width() + window.width() + 32;
}

Placement place(QSize group, QSize chart, QSize window, int width)
{
    Placement placement;
    placement.group = {0, centredIn(firstRow, group.height())};
    placement.groupWidth = std::min(width, group.width());
    const int windowX = width - window.width();
    if (idealWidth(group, chart, window) <= width) {
        placement.height = firstRow;
        placement.chart = {windowX - sectionGap - chart.width(), centredIn(firstRow, chart.height())};
        placement.window = {windowX, centredIn(firstRow, window.height())};
        return placement;
    }
    placement.chart = {0, firstRow + centredIn(laterRow, chart.height())};
    // The group no longer counts here, as it has the first row to itself.
    if (chart.width() + window.width() + sectionGap <= width) {
        placement.height = firstRow + laterRow;
        placement.window = {windowX, firstRow + centredIn(laterRow, window.height())};
    } else {
        placement.height = firstRow + 2 * laterRow;
        placement.window = {windowX, firstRow + laterRow + centredIn(laterRow, window.height())};
    }
    return placement;
}

} // namespace MonitorToolbarLayout
