#pragma once

#include "market/series/IntradaySeries.h"

#include <QString>
#include <QStringList>
#include <optional>

// An intraday series as one comparable line: "day: id@time=price/average/volume …", "-" for
// a missing figure. Header-only: IntradaySeries belongs to the core library.
inline QString describedPoints(const IntradaySeries &series)
{
    const auto value = [](const std::optional<double> &v) { return v ? QString::number(*v) : QStringLiteral("-"); };
    QStringList points;
    for (const IntradayPoint &p : series.points)
        points.append(QStringLiteral("%1@%2=%3/%4/%5")
                          .arg(p.id)
                          .arg(p.time, QString::number(p.price), value(p.average), value(p.volume)));
    return series.day + QStringLiteral(": ") + points.join(u' ');
}
