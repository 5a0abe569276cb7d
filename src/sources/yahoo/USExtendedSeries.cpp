/*
 * Fits a session's stored minutes to newer data: one method trims the axis to where the data
 * begins, the other decides whether an extended quote may continue the series.
 */
#include "sources/yahoo/USExtendedSeries.h"

#include <QSet>
#include <cmath>

QStringList USExtendedSeries::plotMinutes(const IntradaySeries &shown) const
{
    QSet<QString> times;
    for (const IntradayPoint &point : shown.points)
        times.insert(point.time);
    for (qsizetype i = 0; i < minutes.size(); ++i) {
        if (times.contains(minutes.at(i)))
            return minutes.sliced(i);
    }
    return minutes;
}

std::optional<double> USExtendedSeries::livePrice(const std::optional<USExtendedQuote> &quote) const
{
    if (!quote || quote->session != session || quote->day() != series.day)
        return std::nullopt;
    if (!std::isfinite(quote->price) || quote->price <= 0 || !minutes.contains(quote->time()))
        return std::nullopt;
    // A quote in the last point's own minute still counts: after a point at 08:15, 08:15 passes
    // and 08:14 gives none.
    if (!series.points.isEmpty() && quote->time() < series.points.last().time)
        return std::nullopt;
    return quote->price;
}
