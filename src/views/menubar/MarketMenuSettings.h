#pragma once

#include "market/quotes/ChangeBasis.h"
#include "sources/adjustment/StockAdjustmentMode.h"

#include <QObject>

class MarketStore;

// The three menu settings as the settings menu and the tray show them: copied from the market
// store, then following it and signalling only a real change. It never writes the store, keeps
// no reference to it, and its connections end with it.
class MarketMenuSettings final : public QObject
{
    Q_OBJECT

public:
    Q_PROPERTY(bool visible READ visible NOTIFY visibleChanged)
    Q_PROPERTY(StockAdjustmentMode adjustment READ adjustment NOTIFY adjustmentChanged)
    Q_PROPERTY(ChangeBasis basis READ basis NOTIFY basisChanged)

    // Follows `store` while both exist.
    explicit MarketMenuSettings(MarketStore &store, QObject *parent = nullptr);

    // The menu-bar ticker is shown.
    bool visible() const { return m_visible; }
    StockAdjustmentMode adjustment() const { return m_adjustment; }
    ChangeBasis basis() const { return m_basis; }

signals:
    void visibleChanged();
    void adjustmentChanged();
    void basisChanged();

private:
    bool m_visible;
    StockAdjustmentMode m_adjustment;
    ChangeBasis m_basis;
};
