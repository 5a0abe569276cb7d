#pragma once

#include "../../../stores/market/FakeMarketServices.h"
#include "../../../stores/market/MarketStoreFixture.h"
#include "NoCatalog.h"
#include "QuoteBuilders.h"
#include "sources/catalog/SharedCatalogClient.h"
#include "stores/catalog/CatalogStore.h"
#include "stores/contracts/MainContractsStore.h"
#include "views/monitor/MonitorWindowState.h"
#include "views/monitor/ui/MonitorContext.h"
#include "views/updates/AppUpdates.h"
#include "views/window/AppEnvironment.h"

#include <QStringList>

// The stores a monitor window works with, every load and sleep waiting for the test, and the
// windows it asks to open.
struct MonitorFixture
{
    // What was made after the fixture is gone: its cancelled loops end now.
    ~MonitorFixture() { FakeMarketServices::settle(); }

    // Destroyed last: the store's own loops, cancelled when it goes, end then.
    struct SettleLast
    {
        ~SettleLast() { FakeMarketServices::settle(); }
    } settleLast;

    AppEnvironment environment()
    {
        return {[this]() -> CatalogStore & { return catalog; }, &mainContracts, &updates,
                [this](const QString &id) { opened.append(id); }};
    }

    FakeMarketServices fake;
    // Every quote refresh answers at once: each symbol at 10.
    MarketStoreFixture f{fake.services(), [](QStringList symbols, CancelToken) -> QCoro::Task<MarketStore::QuoteTable> {
                             MarketStore::QuoteTable quotes;
                             for (const QString &symbol : symbols)
                                 quotes.insert(symbol, quoteAt(symbol, QStringLiteral("2024-05-08 10:00:00"), 10));
                             co_return quotes;
                         }};
    SharedCatalogClient shared{*f.preferences, QString(), QString(), std::nullopt};
    CatalogStore catalog{*f.preferences, shared, noCatalog()};
    MainContractsStore mainContracts{*f.preferences};
    AppUpdates updates{false};
    QStringList opened;
    MonitorContext context{f.store, catalog, mainContracts, [this](const QString &id) { opened.append(id); },
                           fake.services()};
    MonitorWindowState state{f.store, *f.preferences, [this] { return fake.now; }};
};
