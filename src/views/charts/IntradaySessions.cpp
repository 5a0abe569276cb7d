/*
 * Chooses the days a chart draws by comparing the key its history was delivered under with the key
 * of today's series; on a mismatch today stands alone. The task key extends the source key with
 * the day count, so changing that count alone leaves delivered history usable.
 */
#include "views/charts/IntradaySessions.h"

#include <algorithm>

namespace IntradaySessions {

QString sourceKey(const Instrument &instrument, const QString &day)
{
    return instrument.symbol + QLatin1Char(':') + day;
}

QString taskKey(const Instrument &instrument, const QString &day, int previousDays)
{
    return sourceKey(instrument, day) + QLatin1Char(':') + QString::number(previousDays);
}

QList<IntradaySeries> before(const QList<IntradaySeries> &days, const QString &day)
{
    QList<IntradaySeries> earlier;
    // Days compare as text, which matches date order for the year-month-day form.
    for (const IntradaySeries &series : days)
        if (series.day < day)
            earlier.append(series);
    return earlier;
}

QList<IntradaySeries> toPlot(const IntradaySeries &today, const Instrument &instrument,
                             const QList<IntradaySeries> &history, const QString &displayedSource,
                             int displayedPreviousDays)
{
    QList<IntradaySeries> sessions;
    if (displayedSource == sourceKey(instrument, today.day)) {
        const QList<IntradaySeries> earlier = before(history, today.day);
        // With 2 earlier days and 5 asked for, both are shown; a negative count shows none.
        const qsizetype shown = std::clamp<qsizetype>(displayedPreviousDays, 0, earlier.size());
        sessions = earlier.mid(earlier.size() - shown);
    }
    sessions.append(today);
    return sessions;
}

} // namespace IntradaySessions
