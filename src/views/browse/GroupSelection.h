#pragma once

#include <QString>
#include <functional>

// A two-way link to the id of the watch-list group a view shows (the empty id: all
// favourites).
struct GroupSelection
{
    std::function<QString()> get;
    std::function<void(const QString &id)> set;
};
