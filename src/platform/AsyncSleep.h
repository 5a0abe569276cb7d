#pragma once

#include "platform/Cancellation.h"

#include <QCoroTask>
#include <chrono>

// Waits on the event loop; ends at once with `Cancelled` when the token fires.
QCoro::Task<void> sleepFor(std::chrono::milliseconds duration, CancelToken token);
