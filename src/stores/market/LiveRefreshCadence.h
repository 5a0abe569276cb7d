#pragma once

#include <QDateTime>
#include <chrono>

// The pacing of live chart reloads: passes begin on whole seconds, so every chart of the
// terminal ticks together.
namespace LiveRefreshCadence {

// Seconds to wait after a pass that began at `started` on the wall clock and has run for
// `elapsed` (measured on a steady clock, so that setting the time back does not stretch the
// wait): up to the first whole second after the start, never less than 0.05.
double delay(const QDateTime &started, std::chrono::milliseconds elapsed);

} // namespace LiveRefreshCadence
