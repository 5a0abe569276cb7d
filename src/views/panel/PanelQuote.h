#pragma once

#include "market/quotes/Quote.h"

#include <QString>
#include <optional>

class MarketStore;

// The newest published quote of `symbol`, none while the store has none.
std::optional<Quote> panelQuote(const MarketStore &store, const QString &symbol);
