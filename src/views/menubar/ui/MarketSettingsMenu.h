#pragma once

#include <QMenu>

class MarketStore;

// The application menu's settings: ticker visibility, price adjustment, change basis and the
// software-update items. Not built yet: one inert item says so.
class MarketSettingsMenu : public QMenu
{
public:
    explicit MarketSettingsMenu(MarketStore &store, QWidget *parent = nullptr);
};
