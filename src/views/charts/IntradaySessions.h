#pragma once

#include "market/instruments/Instrument.h"
#include "market/series/IntradaySeries.h"

#include <QList>
#include <QString>

// Which days an intraday chart lays side by side, and the keys its history load goes by.
namespace IntradaySessions {

// "sh600000:2024-03-01": the instrument and trading day a delivered history belongs to.
QString sourceKey(const Instrument &instrument, const QString &day);
// "sh600000:2024-03-01:3": a new load starts whenever this changes.
QString taskKey(const Instrument &instrument, const QString &day, int previousDays);

// The last `displayedPreviousDays` days of `history` before today, oldest first, then
// today. History delivered under another source key is never drawn.
QList<IntradaySeries> toPlot(const IntradaySeries &today, const Instrument &instrument,
                             const QList<IntradaySeries> &history, const QString &displayedSource,
                             int displayedPreviousDays);

// The delivered days strictly before `day`, in their order.
QList<IntradaySeries> before(const QList<IntradaySeries> &days, const QString &day);

} // namespace IntradaySessions
