#pragma once

#include <QDateTime>

// The pacing of live chart reloads: passes begin on whole seconds, so every chart of the
// terminal ticks together.
namespace LiveRefreshCadence {

// Seconds to wait after a pass that began at `started`, evaluated at `now`: up to the
// first whole second after the start, never less than 0.05.
double delay(const QDateTime &started, const QDateTime &now);

} // namespace LiveRefreshCadence
