#pragma once

#include <functional>
#include <memory>

class AppUpdates;
class CatalogStore;
class MainContractsStore;
class MarketStore;
class SettingsStore;
class SharedCatalogClient;

// The application's holder of the one market store of the run.
class MarketStoreOwner
{
public:
    explicit MarketStoreOwner(std::unique_ptr<MarketStore> store);
    ~MarketStoreOwner();

    MarketStore &store() const { return *m_store; }

private:
    std::unique_ptr<MarketStore> m_store;
};

// How the application makes its settings and stores, step by step, so that a test can put
// fakes in and see the order the steps run in.
struct AppStoreFactories
{
    // Runs before any store reads the settings.
    std::function<void()> seedPreferences;
    std::function<std::unique_ptr<MainContractsStore>()> mainContracts;
    std::function<std::unique_ptr<MarketStore>()> market;
    std::function<std::unique_ptr<AppUpdates>()> updates;
    std::function<std::unique_ptr<CatalogStore>(MainContractsStore &)> catalog;
};

// The real stores on one settings store, as the application runs them.
class StandardAppStores
{
public:
    // `preferences` must outlive this object and every store made.
    explicit StandardAppStores(SettingsStore &preferences);
    ~StandardAppStores();

    // The factories must not outlive this object.
    AppStoreFactories factories();

private:
    SettingsStore &m_preferences;
    std::unique_ptr<SharedCatalogClient> m_sharedCatalog;
};
