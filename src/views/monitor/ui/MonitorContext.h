#pragma once

#include "stores/market/MarketServices.h"

#include <QString>
#include <functional>

class CatalogStore;
class MainContractsStore;
class MarketStore;

// What the monitor's panels, tiles and rows are made with. The stores outlive them.
struct MonitorContext
{
    MarketStore &store;
    CatalogStore &catalog;
    MainContractsStore &mainContracts;
    std::function<void(const QString &id)> openWindow;
    // The chart stores' loads, the loops' clocks and sleep.
    MarketServices services;
};
