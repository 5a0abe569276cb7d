#pragma once

#include "market/instruments/Instrument.h"
#include "views/theme/ui/TerminalButton.h"

class Favorites;
class TerminalControlLabel;

// The star that adds an instrument to the favourites or removes it, redrawn whenever the
// favourites change. Compact shows the star alone.
class InstrumentFavoriteButton : public TerminalButton
{
    Q_OBJECT

public:
    InstrumentFavoriteButton(Favorites &store, const Instrument &instrument, bool compact, QWidget *parent = nullptr);

private:
    void showState();

    Favorites &m_store;
    Instrument m_instrument;
    bool m_compact;
    TerminalControlLabel *m_label;
};
