#pragma once

#include "market/instruments/Instrument.h"

#include <QWidget>
#include <functional>

class CatalogStore;
class Favorites;
class MainContractsStore;
class MarketStore;
class TerminalButton;

// A chart panel's buttons for its instrument: the month contracts (unless left out), the star,
// the related instruments and "在主窗口查看详情".
class InstrumentActions : public QWidget
{
    Q_OBJECT

public:
    struct Context
    {
        MarketStore &store;
        CatalogStore &catalog;
        MainContractsStore &mainContracts;
        Favorites &favorites;
        std::function<void(const QString &id)> openWindow;
    };

    InstrumentActions(const Context &context, const Instrument &instrument, bool showProductComparison,
                      QWidget *parent = nullptr);

    // Null when the month-contract button is left out.
    QWidget *productComparison() const { return m_productComparison; }
    TerminalButton *mainWindowButton() const { return m_mainWindow; }

private:
    QWidget *m_productComparison = nullptr;
    TerminalButton *m_mainWindow;
};
