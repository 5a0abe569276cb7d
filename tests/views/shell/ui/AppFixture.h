/*
 * Builds a whole OrvelMarketApp for tests out of factories that the fixture supplies. The app
 * calls a factory when it wants a store, and the factory logs its step before making the store, so
 * the log shows the order of the calls. The factories capture the fixture itself and read its
 * members when called, so the fixture has to outlive the app.
 */
#pragma once

#include "../../../stores/catalog/CatalogStoreFixture.h"
#include "../../../stores/market/FakeMarketServices.h"
#include "../../../stores/market/FakeQuoteLoader.h"
#include "stores/catalog/CatalogStore.h"
#include "stores/contracts/MainContractsStore.h"
#include "stores/market/MarketStore.h"
#include "views/shell/AppStores.h"
#include "views/shell/ui/OrvelMarketApp.h"
#include "views/shell/ui/WindowRegistry.h"
#include "views/updates/AppUpdates.h"

#include <QStringList>
#include <QWidget>
#include <memory>

// The application on fresh in-memory settings with fake neighbours; every store it makes is
// logged, with whether the main window was showing at that moment.
class AppFixture
{
public:
    // Made in the constructor body, when the fakes, the settings and the log that the factories
    // use already exist.
    AppFixture() { app = std::make_unique<OrvelMarketApp>(*preferences, factories()); }
    ~AppFixture()
    {
        // The app goes first, while the settings and fakes it refers to are still alive; settling
        // follows with no app left.
        app.reset();
        FakeMarketServices::settle();
    }

    AppStoreFactories factories()
    {
        AppStoreFactories made;
        made.seedPreferences = [this] { record("seed"); };
        made.mainContracts = [this] {
            record("main contracts");
            return std::make_unique<MainContractsStore>(*preferences);
        };
        made.market = [this] {
            record("market");
            return std::make_unique<MarketStore>(*preferences, quotes.loader(), services.services());
        };
        made.updates = [this] {
            record("updates");
            return std::make_unique<AppUpdates>(false);
        };
        // The app passes in its main contracts store, so that store must exist before the catalog
        // is made.
        made.catalog = [this](MainContractsStore &mainContracts) {
            record("catalog");
            CatalogStoreOptions options;
            options.bundled = std::nullopt;
            // Read when the app calls this factory; a change after that call has no effect on the
            // catalog made.
            if (remoteCatalog)
                options.remoteLoader = remote.function();
            options.sleep = sleeps.function();
            options.mainContracts = &mainContracts;
            return std::make_unique<CatalogStore>(*preferences, client, std::move(options));
        };
        return made;
    }

    MarketStore &store() const { return app->storeOwner().store(); }

    // Declared before the members that refer to it, and so destroyed after them.
    std::unique_ptr<SettingsStore> preferences = SettingsStore::inMemory();
    // Cleared before the launch: the catalog reads the shared client, which has neither host nor
    // key, as on a fresh install.
    bool remoteCatalog = true;
    SharedCatalogClient client{*preferences, QString(), QString(), std::nullopt};
    FakeMarketServices services;
    FakeQuoteLoader quotes;
    CatalogTesting::ManualRemote remote;
    CatalogTesting::ManualSleeps sleeps;
    QStringList log;
    std::unique_ptr<OrvelMarketApp> app;

private:
    void record(const QString &step)
    {
        // While the app's constructor runs, the pointer is still null, so a step logged from there
        // carries no suffix.
        const QWidget *main = app ? app->windows().window(QStringLiteral("market")) : nullptr;
        log.append(main && main->isVisible() ? step + QStringLiteral(" (main window shown)") : step);
    }
};
