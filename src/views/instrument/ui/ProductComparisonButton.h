#pragma once

#include "market/instruments/Instrument.h"
#include "views/theme/ui/TerminalButton.h"

#include <functional>

class MarketStore;
class TerminalControlLabel;

// Opens the month contracts of a domestic future's product side by side: a click makes the
// instrument the one compared and opens (or raises) the window "product-contracts". Absent,
// taking no space, for anything without a product. Compact shows the icon alone.
class ProductComparisonButton : public TerminalButton
{
    Q_OBJECT

public:
    ProductComparisonButton(MarketStore &store, const Instrument &instrument, bool compact,
                            std::function<void(const QString &id)> openWindow, QWidget *parent = nullptr);

    TerminalControlLabel *label() const;
};
