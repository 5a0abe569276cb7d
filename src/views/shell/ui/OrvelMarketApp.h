#pragma once

#include "platform/Cancellation.h"
#include "views/shell/AppStores.h"

#include <QObject>
#include <memory>

class AppCommands;
class AppUpdates;
class CatalogStore;
class MainContractsStore;
class MarketMenuBarScene;
class MarketStore;
class SettingsStore;
class WindowRegistry;

// The application: it makes the long-lived stores in a fixed order, declares every window
// with the stores it gets, and holds the menu commands. It loads nothing itself but the
// catalog, once the main window is first shown. Screen readers read every control's tooltip
// in plain words.
class OrvelMarketApp : public QObject
{
    Q_OBJECT

public:
    // Seeds the settings, makes the main-contracts store, then, declaring the windows, the
    // market store and the update driver. `preferences` must outlive the application.
    OrvelMarketApp(SettingsStore &preferences, AppStoreFactories factories, QObject *parent = nullptr);
    ~OrvelMarketApp() override;

    // Opens the main window, as at launch.
    void launch();

    MarketStoreOwner &storeOwner();
    MainContractsStore &mainContracts() const { return *m_mainContracts; }
    AppUpdates &updates() const { return *m_updates; }
    MarketMenuBarScene &menuBar() const { return *m_menuBar; }
    // Made on the first call.
    CatalogStore &catalog();
    bool hasCatalog() const { return m_catalog != nullptr; }

    WindowRegistry &windows() const { return *m_windows; }
    AppCommands &commands() const { return *m_commands; }

    // Sets the application icon when the resource can be read.
    static void applyIcon();

private:
    void declareWindows();
    void windowCreated(const QString &id, QWidget *window);

    SettingsStore &m_preferences;
    AppStoreFactories m_factories;
    std::unique_ptr<MainContractsStore> m_mainContracts;
    std::unique_ptr<MarketStoreOwner> m_storeOwner;
    std::unique_ptr<AppUpdates> m_updates;
    std::unique_ptr<CatalogStore> m_catalog;
    // Ends the catalog load before the stores go.
    std::unique_ptr<CancelSource> m_lifetime;
    std::unique_ptr<AppCommands> m_commands;
    std::unique_ptr<MarketMenuBarScene> m_menuBar;
    std::unique_ptr<WindowRegistry> m_windows;
};
