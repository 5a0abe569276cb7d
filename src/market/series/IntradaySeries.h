#pragma once

#include "market/series/IntradayPoint.h"

#include <QList>
#include <QString>
#include <algorithm>

// One trading day of minutes. For a futures night session `day` is the trading day
// the night belongs to, so evening minutes lie before it on the calendar.
struct IntradaySeries
{
    QString day;
    QList<IntradayPoint> points;

    bool hasVolume() const
    {
        return std::any_of(points.cbegin(), points.cend(),
                           [](const IntradayPoint &p) { return p.volume && *p.volume > 0; });
    }

    bool hasAverage() const
    {
        return std::any_of(points.cbegin(), points.cend(),
                           [](const IntradayPoint &p) { return p.average.has_value(); });
    }

    bool operator==(const IntradaySeries &) const = default;
};
