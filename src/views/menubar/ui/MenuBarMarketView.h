#pragma once

#include <QWidget>

class AppUpdates;
class MarketStore;

// The panel that drops down from the tray ticker. Not built yet: it says so.
class MenuBarMarketView final : public QWidget
{
    Q_OBJECT

public:
    // Both must outlive the panel.
    MenuBarMarketView(MarketStore &store, AppUpdates &updates, QWidget *parent = nullptr);
};
