#pragma once

#include "platform/Cancellation.h"

#include <QCoroTask>
#include <functional>

class QWidget;

// Runs `start` the first time `window` shows, so that a window made but never shown loads
// nothing. Destroying the window cancels the token `start` was given; a coroutine that leaves
// through `Cancelled` then ends quietly.
void startOnFirstShow(QWidget &window, std::function<QCoro::Task<void>(CancelToken)> start);
