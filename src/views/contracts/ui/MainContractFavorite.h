#pragma once

#include "market/instruments/Instrument.h"
#include "views/theme/ui/PlainButton.h"

class Favorites;
class SymbolView;

// The star of a main-contract row: filled in the accent for a favourite. A click adds the
// instrument to the watch list or removes it, leaving the main window's selection to the store.
class MainContractFavorite : public PlainButton
{
    Q_OBJECT

public:
    // `favorites` must outlive the button.
    MainContractFavorite(Favorites &favorites, const Instrument &instrument, QWidget *parent = nullptr);

    SymbolView *star() const { return m_star; }

private:
    void follow();

    Favorites &m_favorites;
    const Instrument m_instrument;
    SymbolView *m_star;
};
