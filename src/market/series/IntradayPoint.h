#pragma once

#include <QString>
#include <optional>

// One minute of an intraday chart.
struct IntradayPoint
{
    // Position in its series, from 0.
    int id = 0;
    // "HH:mm"; also the key that matches points of one day.
    QString time;
    double price = 0;
    std::optional<double> average;
    // As the service states it, never accumulated.
    std::optional<double> volume;

    bool operator==(const IntradayPoint &) const = default;
};
