#pragma once

#include "market/instruments/Instrument.h"

#include <QDateTime>

// Whether the monitor shows an instrument while it shows only what is trading: during the
// domestic night session the futures without one are hidden, everything else always shows.
namespace MonitorSessionFilter {

bool includes(const Instrument &instrument, const QDateTime &moment);

} // namespace MonitorSessionFilter
