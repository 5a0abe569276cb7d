#pragma once

#include "market/series/IntradayPoint.h"

#include <QString>

// One intraday point placed on a timeline's x axis.
struct IntradayTimelineSample
{
    // The day of the session the point came from.
    QString day;
    IntradayPoint point;
    // 0-based x position; day k of the axis starts at k × the labels of one day.
    int slot = 0;

    bool operator==(const IntradayTimelineSample &) const = default;
};
