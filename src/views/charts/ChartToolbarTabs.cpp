#include "views/charts/ChartToolbarTabs.h"

namespace ChartToolbarTabs {

QList<Tab> tabs(Period period, bool intraday, bool supportsMinutes)
{
    // The intraday tab keeps the shown period, so leaving intraday returns to it.
    QList<Tab> result{{QStringLiteral("分时"), intraday, true, QString(), period, true}};
    for (const Period p : Periods::allCases()) {
        const bool minutes = p == Period::five || p == Period::fifteen || p == Period::hour;
        const bool enabled = supportsMinutes || !minutes;
        result.append({Periods::rawValue(p), !intraday && period == p, enabled,
                       enabled ? Periods::rawValue(p) : QStringLiteral("Orvel港股暂不提供分钟 K 线"), p, false});
    }
    return result;
}

} // namespace ChartToolbarTabs
