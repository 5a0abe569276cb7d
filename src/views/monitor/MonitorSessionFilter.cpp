/*
 * Leaves an instrument out only when the moment is in the night window and the instrument is
 * day-only.
 */
#include "views/monitor/MonitorSessionFilter.h"

#include "market/sessions/FuturesSession.h"

namespace MonitorSessionFilter {

bool includes(const Instrument &instrument, const QDateTime &moment)
{
    return !FuturesSession::isNightWindow(moment) || !FuturesSession::isDayOnly(instrument);
}

} // namespace MonitorSessionFilter
