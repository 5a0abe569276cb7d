#pragma once

#include "market/series/Period.h"

#include <QList>
#include <QString>

// The chart toolbar's tabs: "分时" and one per period, with what a click reports.
namespace ChartToolbarTabs {

struct Tab
{
    QString title;
    bool active = false;
    bool enabled = true;
    // Empty: no tooltip.
    QString toolTip;
    // The arguments of the host's select callback.
    Period period = Period::day;
    bool intraday = false;

    bool operator==(const Tab &) const = default;
};

// Minute periods are off where the instrument has no minute candles (Hong Kong stocks).
QList<Tab> tabs(Period period, bool intraday, bool supportsMinutes);

} // namespace ChartToolbarTabs
