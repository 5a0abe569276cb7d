/*
 * Builds one earlier A-share day by position: row i gets the i-th stock minute, as no time is read
 * from the rows. The surplus midday row must therefore go before labels are given out.
 */
#include "sources/intraday/ShareHistoryDay.h"

#include "market/sessions/IntradayTimeline.h"

#include <QJsonValue>
#include <algorithm>
#include <cmath>

namespace ShareHistoryDay {

namespace {

// Numbers only: a price given as text is no price here.
std::optional<double> finiteNumber(const QJsonValue &value)
{
    if (!value.isDouble() || !std::isfinite(value.toDouble()))
        return std::nullopt;
    return value.toDouble();
}

} // namespace

// `rows` is the function's own copy, so the removal below leaves the caller's list alone.
std::optional<IntradaySeries> fromRows(QList<QJsonObject> rows)
{
    if (rows.isEmpty() || !rows.first().value(QLatin1String("date")).isString())
        return std::nullopt;
    const QString day = rows.first().value(QLatin1String("date")).toString().left(10);
    // A full day carries one minute too many at the midday break.
    if (rows.size() == 242)
        rows.removeAt(120);

    const QStringList &labels = IntradayTimeline::stockMinutes();
    QList<IntradayPoint> points;
    for (qsizetype i = 0; i < std::min(rows.size(), labels.size()); ++i) {
        const QJsonObject &row = rows.at(i);
        const std::optional<double> price = finiteNumber(row.value(QLatin1String("price")));
        if (!price || *price <= 0)
            continue;
        std::optional<double> average = finiteNumber(row.value(QLatin1String("avg_price")));
        if (average && *average <= 0)
            average.reset();
        std::optional<double> volume = finiteNumber(row.value(QLatin1String("volume")));
        if (volume && *volume < 0)
            volume.reset();
        // The id is the minute's place in the day, not in `points`: if row 5 is skipped, row 6
        // keeps id 6 and its label but stands at index 5.
        points.append(IntradayPoint{int(i), labels.at(i), *price, average, volume});
    }
    if (points.isEmpty())
        return std::nullopt;
    return IntradaySeries{day, points};
}

} // namespace ShareHistoryDay
