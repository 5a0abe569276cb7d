#pragma once

#include "stores/app/AppChannel.h"
#include "views/menubar/MarketMenuSettings.h"

#include <QMenu>

class AppUpdates;
class MarketStore;

// The application menu's settings "设置": the ticker shown, the monitor settings, the stock
// price adjustment, the futures change basis and the software-update items. Every control
// writes the store; what the menu shows follows its own mirror of the store.
class MarketSettingsMenu : public QMenu
{
    Q_OBJECT

public:
    // `store` and `updates` must outlive the menu. `monitorSettings` is the application's
    // "整组看盘…" command, whose shortcut works in every window.
    MarketSettingsMenu(MarketStore &store, AppUpdates &updates, QAction *monitorSettings,
                       bool development = AppChannel::isDevelopment(), QWidget *parent = nullptr);

    const MarketMenuSettings &settings() const { return m_settings; }
    QAction *visibleToggle() const { return m_visible; }
    QMenu *adjustmentMenu() const { return m_adjustment; }
    QMenu *basisMenu() const { return m_basis; }
    QMenu *updatesMenu() const { return m_updates; }

private:
    void addUpdateItems(AppUpdates &updates, bool development);

    MarketMenuSettings m_settings;
    QAction *m_visible;
    QMenu *m_adjustment;
    QMenu *m_basis;
    QMenu *m_updates;
};
