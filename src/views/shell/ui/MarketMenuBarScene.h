#pragma once

#include "views/menubar/MarketMenuSettings.h"
#include "views/menubar/ui/MenuBarMarketView.h"

#include <QLabel>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>

class AppUpdates;
class MarketStore;

// The ticker in the system tray: the application icon with the shown instrument's name and
// change as its tooltip, present exactly while the menu-bar setting is on; clicking it opens
// the popup, whose first line is the ticker's title image above the quote panel. While the
// item is shown the application outlives its windows.
class MarketMenuBarScene final : public QObject
{
    Q_OBJECT

public:
    // Both must outlive the scene. `trayAvailable`: the desktop has a tray to show the item in.
    MarketMenuBarScene(MarketStore &store, AppUpdates &updates, MenuBarEnvironment environment = {},
                       bool trayAvailable = QSystemTrayIcon::isSystemTrayAvailable(), QObject *parent = nullptr);
    ~MarketMenuBarScene() override;

    const QSystemTrayIcon &trayIcon() const { return m_trayIcon; }
    const MarketMenuSettings &settings() const { return m_settings; }
    // The item's context menu and its "显示菜单栏报价".
    QMenu &trayMenu() { return m_trayMenu; }
    QAction *shownToggle() const { return m_shownToggle; }

    // The item was inserted or removed (the user took it out of the tray); only a change
    // reaches the stored setting.
    void insertionChanged(bool inserted);

    // What a click on the item does: opens the popup, or closes it when open.
    void togglePanel();
    // Made on the first click; its content is made at each opening and goes at closing.
    QWidget *panel() const { return m_panel; }
    QLabel *titleLine() const { return m_titleLine; }
    MenuBarMarketView *content() const { return m_content; }

private:
    void refreshLabel();
    void followVisible();
    // The item left while no window is open: nothing would be left to reach the application.
    void quitWithoutWindow();
    bool eventFilter(QObject *watched, QEvent *event) override;

    MarketStore &m_store;
    AppUpdates &m_updates;
    MenuBarEnvironment m_environment;
    bool m_trayAvailable;
    MarketMenuSettings m_settings;
    QSystemTrayIcon m_trayIcon;
    QMenu m_trayMenu;
    QAction *m_shownToggle;
    // Made on the first click; a popup, so it closes on any click outside.
    QPointer<QWidget> m_panel;
    QPointer<QLabel> m_titleLine;
    QPointer<MenuBarMarketView> m_content;
    // The available area of the screen the popup opened on; it stays inside it.
    QRect m_room;
};
