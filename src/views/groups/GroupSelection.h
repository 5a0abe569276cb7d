#pragma once

#include <QString>
#include <functional>

class MarketStore;

// A two-way link to the id of the watch-list group a view shows (the empty id: all
// favourites), with the store signal the id changes by.
struct GroupSelection
{
    std::function<QString()> get;
    std::function<void(const QString &id)> set;
    void (MarketStore::*changed)() = nullptr;
};
