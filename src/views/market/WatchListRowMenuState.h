#pragma once

#include <QString>
#include <QStringList>

// Which items of a watch-list row's context menu apply.
struct WatchListRowMenuState
{
    // Only while a group, not all favourites, is shown.
    bool removeFromGroup = false;
    bool pinToTop = false;
    bool moveUp = false;
    bool moveDown = false;

    // The three moves need the user's order and a row that can go that way.
    static WatchListRowMenuState of(const QStringList &listed, const QString &symbol, bool sortByChange,
                                    const QString &groupID);

    bool operator==(const WatchListRowMenuState &) const = default;
};
