#pragma once

#include <QMenu>

class AppUpdates;
class MarketStore;

// The application menu's settings: ticker visibility, price adjustment, change basis and the
// software-update items. Not built yet: one inert item says so.
class MarketSettingsMenu : public QMenu
{
public:
    MarketSettingsMenu(MarketStore &store, AppUpdates &updates, QWidget *parent = nullptr);
};
