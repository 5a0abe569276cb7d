#pragma once

#include "views/instrument/Favorites.h"

class MarketStore;

// The market store's favourites as a favourite star sees them.
class MarketFavorites final : public Favorites
{
    Q_OBJECT

public:
    explicit MarketFavorites(MarketStore &store, QObject *parent = nullptr);

    QSet<QString> favorites() const override;
    void toggle(const Instrument &instrument, bool keepingSelection) override;

private:
    MarketStore &m_store;
};
