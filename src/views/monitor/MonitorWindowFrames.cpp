/*
 * Computes the monitor window's frame for compact and full mode. Both modes settle the size first
 * and then clamp the position, because the clamp's upper end depends on the size. A compact frame
 * passes through origin to become a saved corner, and screenPoint turns a stored corner back into
 * one that compact accepts.
 */
#include "views/monitor/MonitorWindowFrames.h"

#include "views/monitor/CompactMonitorLayout.h"

#include <algorithm>
#include <cmath>

namespace MonitorWindowFrames {

namespace {

constexpr int mostChartRows = 3;
constexpr int mostQuoteRows = 12;
// Room the compact panel leaves of the area's height.
constexpr int heightMargin = 80;
constexpr int compactInset = 16;
constexpr int fullInset = 40;
constexpr QSize fullDefault{1200, 820};
constexpr QSize fullMinimum{820, 650};

int clamped(int value, int low, int high)
{
    // The upper end wins when the window is larger than the area.
    return std::min(std::max(value, low), high);
}

} // namespace

int compactRows(int count, bool showsCharts)
{
    // 5 instruments give (5 + 1) / 2 = 3 rows, and none still gives 1.
    const int rows = std::max((count + 1) / 2, 1);
    return std::min(rows, showsCharts ? mostChartRows : mostQuoteRows);
}

QRect compact(const QRect &bounds, int count, bool showsCharts, const std::optional<QRect> &keepTop,
              const std::optional<QPoint> &savedOrigin)
{
    using namespace CompactMonitorLayout;
    const int width = keepTop ? keepTop->width() : defaultWidth;
    // Two tiles share the width, so a square tile is half of it high: 160 at a width of 320.
    const double rowHeight = showsCharts ? width * 0.5 : quoteRowHeight;
    const int height = std::min(int(std::lround(compactRows(count, showsCharts) * rowHeight)) + toolbarHeight,
                                bounds.height() - heightMargin);
    QPoint topLeft;
    if (keepTop)
        topLeft = keepTop->topLeft();
    else if (savedOrigin)
        topLeft = QPoint(savedOrigin->x(), savedOrigin->y() - height);
    else
        topLeft = bounds.topLeft() + QPoint(compactInset, compactInset);
    const int x = clamped(topLeft.x(), bounds.x(), bounds.x() + bounds.width() - width);
    const int y = clamped(topLeft.y(), bounds.y(), bounds.y() + bounds.height() - height);
    return {x, y, width, height};
}

QPoint screenPoint(QPointF saved)
{
    // Far beyond any screen, and small enough that every sum with a window's size stays an int.
    constexpr double farthest = 1 << 24;
    // Checked before rounding, since lround has no defined result for a NaN or a value out of
    // range.
    const auto usable = [](double coordinate) { return std::isfinite(coordinate) && std::abs(coordinate) <= farthest; };
    if (!usable(saved.x()) || !usable(saved.y()))
        return {};
    return {int(std::lround(saved.x())), int(std::lround(saved.y()))};
}

QPoint origin(const QRect &frame)
{
    // QRect::bottom() would be one less than y plus height. This sum is what compact subtracts the
    // height from, so an unclamped frame comes back exactly.
    return {frame.x(), frame.y() + frame.height()};
}

QRect restoredFull(const QRect &bounds, const std::optional<QRect> &fullFrame)
{
    const QRect target = fullFrame.value_or(
        QRect(QPoint(bounds.x() + fullInset, bounds.y() + bounds.height() - fullInset - fullDefault.height()),
              fullDefault));
    // The area is applied after the minimum and wins: on an area 700 wide the window is 700, not
    // 820.
    const int width = std::min(std::max(target.width(), fullMinimum.width()), bounds.width());
    const int height = std::min(std::max(target.height(), fullMinimum.height()), bounds.height());
    const int x = clamped(target.x(), bounds.x(), bounds.x() + bounds.width() - width);
    const int y = clamped(target.y(), bounds.y(), bounds.y() + bounds.height() - height);
    return {x, y, width, height};
}

} // namespace MonitorWindowFrames
