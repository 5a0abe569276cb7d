/*
 * Supplies the functions that create the app's stores, with one SettingsStore shared by those that
 * need preferences. No store is made until its factory is called, and most factories capture
 * `this`, so the StandardAppStores must outlive those calls.
 */
#include "views/shell/AppStores.h"

#include "sources/catalog/SharedCatalogClient.h"
#include "stores/app/AppChannel.h"
#include "stores/catalog/CatalogStore.h"
#include "stores/contracts/MainContractsStore.h"
#include "stores/market/MarketStore.h"
#include "views/updates/AppUpdates.h"

MarketStoreOwner::MarketStoreOwner(std::unique_ptr<MarketStore> store) : m_store(std::move(store)) {}

// Defaulted here, where MarketStore is a complete type, as deleting one requires.
MarketStoreOwner::~MarketStoreOwner() = default;

StandardAppStores::StandardAppStores(SettingsStore &preferences) : m_preferences(preferences) {}

StandardAppStores::~StandardAppStores() = default;

AppStoreFactories StandardAppStores::factories()
{
    AppStoreFactories factories;
    factories.seedPreferences = [this] { AppChannel::prepareDevelopmentPreferences(m_preferences); };
    factories.mainContracts = [this] { return std::make_unique<MainContractsStore>(m_preferences); };
    factories.market = [this] { return std::make_unique<MarketStore>(m_preferences); };
    factories.updates = [] { return std::make_unique<AppUpdates>(true); };
    // The main contracts store has to exist first, as the options take its address. The client
    // stays in m_sharedCatalog, and the catalog store is given the object held there.
    factories.catalog = [this](MainContractsStore &mainContracts) {
        // The client reads its own cache: made with the catalog, after the seeding.
        m_sharedCatalog = SharedCatalogClient::deployed(m_preferences);
        CatalogStore::Options options;
        options.retryBase = 5;
        options.checkInterval = 3600;
        options.mainContracts = &mainContracts;
        return std::make_unique<CatalogStore>(m_preferences, *m_sharedCatalog, std::move(options));
    };
    return factories;
}
