#pragma once

// The sizes of the compact monitor, in pixels.
namespace CompactMonitorLayout {

constexpr int minimumWidth = 280;
constexpr int defaultWidth = 320;
// The least content height while charts are shown.
constexpr int minimumHeight = 140;
// The band along the top that holds the close control and the toolbar.
constexpr int toolbarHeight = 30;
// A quote-only row; also the least content height while charts are hidden.
constexpr int quoteRowHeight = 56;
// The band's left part, where the close control sits.
constexpr int closeAreaWidth = 76;
// The narrowest the toolbar ever gets.
constexpr int smallestToolbarWidth = 180;

// The least height of the compact window.
constexpr int minimumHeightFor(bool showsCharts)
{
    return showsCharts ? minimumHeight : quoteRowHeight;
}

// The toolbar takes the band's width after the close control, never less than 180.
constexpr int toolbarWidth(int windowWidth)
{
    return windowWidth - closeAreaWidth > smallestToolbarWidth ? windowWidth - closeAreaWidth : smallestToolbarWidth;
}

} // namespace CompactMonitorLayout
