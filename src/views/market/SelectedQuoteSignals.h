#pragma once

#include <QObject>
#include <functional>

class MarketStore;

// Calls `refresh` on every store change that can alter what the selected quote shows: the
// selection, the instruments it resolves among, the quotes, and what changes are measured
// against. Ends with `context`.
void followSelectedQuote(MarketStore &store, QObject *context, const std::function<void()> &refresh);
