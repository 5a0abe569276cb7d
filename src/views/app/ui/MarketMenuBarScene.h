#pragma once

#include "views/menubar/MarketMenuSettings.h"

#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>

class AppUpdates;
class MarketStore;

// The ticker in the system tray: the application icon with the shown instrument's name and
// change as its tooltip, present exactly while the menu-bar setting is on; clicking it opens
// the popup, whose first line is the ticker's title image above the quote panel.
class MarketMenuBarScene final : public QObject
{
    Q_OBJECT

public:
    // Both must outlive the scene.
    MarketMenuBarScene(MarketStore &store, AppUpdates &updates, QObject *parent = nullptr);
    ~MarketMenuBarScene() override;

    const QSystemTrayIcon &trayIcon() const { return m_trayIcon; }
    const MarketMenuSettings &settings() const { return m_settings; }

    // The platform inserted or removed the item (the user took it out of the tray); only a
    // change reaches the stored setting.
    void insertionChanged(bool inserted);

    // What a click on the item does: opens the popup, or closes it when open.
    void togglePanel();
    // Made on the first click.
    QWidget *panel() const { return m_panel; }
    QLabel *titleLine() const { return m_titleLine; }

private:
    void refreshLabel();

    MarketStore &m_store;
    AppUpdates &m_updates;
    MarketMenuSettings m_settings;
    QSystemTrayIcon m_trayIcon;
    // Made on the first click; a popup, so it closes on any click outside.
    QPointer<QWidget> m_panel;
    QPointer<QLabel> m_titleLine;
};
