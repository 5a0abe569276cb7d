#pragma once

#include "../../../stores/market/FakeMarketServices.h"
#include "../../../stores/market/MarketStoreFixture.h"
#include "NoCatalog.h"
#include "sources/catalog/SharedCatalogClient.h"
#include "stores/catalog/CatalogStore.h"
#include "stores/contracts/MainContractsStore.h"
#include "views/app/AppEnvironment.h"
#include "views/monitor/MonitorWindowState.h"
#include "views/monitor/ui/MonitorContext.h"
#include "views/updates/AppUpdates.h"

#include <QStringList>

// The stores a monitor window works with, every load and sleep waiting for the test, and the
// windows it asks to open.
struct MonitorFixture
{
    // What was made after the fixture is gone: its cancelled loops end now.
    ~MonitorFixture() { FakeMarketServices::settle(); }

    AppEnvironment environment()
    {
        return {[this]() -> CatalogStore & { return catalog; }, &mainContracts, &updates,
                [this](const QString &id) { opened.append(id); }};
    }

    FakeMarketServices fake;
    MarketStoreFixture f{fake.services()};
    SharedCatalogClient shared{*f.preferences, QString(), QString(), std::nullopt};
    CatalogStore catalog{*f.preferences, shared, noCatalog()};
    MainContractsStore mainContracts{*f.preferences};
    AppUpdates updates{false};
    QStringList opened;
    MonitorContext context{f.store, catalog, mainContracts, [this](const QString &id) { opened.append(id); },
                           fake.services()};
    MonitorWindowState state{f.store, *f.preferences, [this] { return fake.now; }};
};
