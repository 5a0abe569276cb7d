#pragma once

#include "platform/Cancellation.h"

#include <QCoroTask>

class MarketStore;

// The "刷新行情" command: the quotes, then the selected chart, then one more on the counter
// that monitor and tray panels reload on, so that they reload after the quotes came in.
// `store` must live until `token` fires; never throws.
QCoro::Task<void> refreshEverything(MarketStore &store, CancelToken token);
