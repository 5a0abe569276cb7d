#pragma once

#include <QString>
#include <functional>

class AppUpdates;
class CatalogStore;
class MainContractsStore;

// What the application hands to its windows beside the market store.
struct AppEnvironment
{
    // The catalog store, made on the first call.
    std::function<CatalogStore &()> catalog;
    MainContractsStore *mainContracts = nullptr;
    AppUpdates *updates = nullptr;
    // Opens (or raises) the window of an id.
    std::function<void(const QString &id)> openWindow;
};
