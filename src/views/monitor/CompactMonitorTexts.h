#pragma once

#include <QString>

// The compact monitor's own texts.
namespace CompactMonitorTexts {

// The charts toggle's accessible name and tooltip, by whether charts are shown.
QString chartsAccessibleName(bool showsCharts);
QString chartsToolTip(bool showsCharts);
// The pin's tooltip, by whether the window is pinned.
QString pinToolTip(bool pinned);
// What an empty list says, by whether the night-session filter is on.
QString emptyText(bool onlyOpen);

} // namespace CompactMonitorTexts
