#pragma once

#include <QPoint>
#include <QSize>

// Where the monitor toolbar's three sections go (group, chart, window) at a width: all on one
// 42-high row while they fit at their ideal widths with 32 to spare, else the chart section
// on a second row of 36, and the window section beside it or on a third row of 36.
namespace MonitorToolbarLayout {

struct Placement
{
    int height = 0;
    // Origins relative to the toolbar's content rectangle.
    QPoint group;
    QPoint chart;
    QPoint window;
    // The group section is never wider than the toolbar.
    int groupWidth = 0;

    bool operator==(const Placement &) const = default;
};

// w0 + w1 + w2 + 32: the narrowest width that keeps one row.
int idealWidth(QSize group, QSize chart, QSize window);

Placement place(QSize group, QSize chart, QSize window, int width);

} // namespace MonitorToolbarLayout
