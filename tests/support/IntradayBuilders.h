#pragma once

#include "market/series/IntradaySeries.h"
#include "market/sessions/IntradayTimeline.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Intraday minutes and timelines in tests. Header-only: the types belong to the core library.

inline IntradayPoint minuteAt(const QString &time, double price, std::optional<double> average = std::nullopt,
                              std::optional<double> volume = std::nullopt)
{
    IntradayPoint point;
    point.time = time;
    point.price = price;
    point.average = average;
    point.volume = volume;
    return point;
}

inline IntradaySeries dayOf(const QString &day, QList<IntradayPoint> points)
{
    for (qsizetype i = 0; i < points.size(); ++i)
        points[i].id = int(i);
    return IntradaySeries{day, std::move(points)};
}

// The sessions laid on an axis of exactly `minutes`, as the market's own timeline would.
inline IntradayTimeline placedOn(const QStringList &minutes, const QList<IntradaySeries> &sessions)
{
    QList<IntradayTimelineSample> samples;
    QStringList days;
    for (qsizetype d = 0; d < sessions.size(); ++d) {
        days.append(sessions[d].day);
        for (const IntradayPoint &point : sessions[d].points)
            if (const qsizetype m = minutes.indexOf(point.time); m >= 0)
                samples.append({sessions[d].day, point, int(d * minutes.size() + m)});
    }
    return IntradayTimeline(samples, minutes, days);
}
