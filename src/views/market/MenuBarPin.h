#pragma once

#include <QString>

class MarketStore;

// Shows `symbol` in the menu bar for good: rotation off, the symbol fixed, the ticker shown,
// in this order.
void pinToMenuBar(MarketStore &store, const QString &symbol);
