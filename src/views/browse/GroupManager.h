#pragma once

#include "market/instruments/Instrument.h"
#include "stores/market/WatchlistGroup.h"

#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

class MarketStore;

// The group manager's own state (the two name fields, the checklist's search, the error line)
// and its flows over the market store, which keeps and saves every group.
class GroupManager
{
public:
    explicit GroupManager(MarketStore &store);

    QString newName;
    QString editedName;
    QString search;
    QString error;

    // The group the store has the manager edit; none when its id is empty or names no group.
    std::optional<WatchlistGroup> group() const;
    // The favourites in display order that match the search.
    QList<Instrument> items() const;
    // The favourites or the instruments they name changed: they are resolved again when next
    // asked for. A search only reads what was resolved.
    void favoritesChanged();
    // "3 个品种": the group's size, whatever the search shows.
    QString countText() const;

    // A blank name disables the button, not Return.
    bool canCreate() const;
    void create();
    void rename();
    QString deleteTitle() const;
    // "整组看盘" needs members.
    bool canMonitor() const;
    // Makes the edited group the monitor's and opens the monitor.
    void monitor(const std::function<void(const QString &id)> &openWindow);

    // The manager shows: the rename field takes the group's name.
    void shown();
    // Another group is edited: its name, no error, no search.
    void editedGroupChanged();

    static QString refusedText();
    static QString deleteMessage();
    static QString placeholderText();
    static QString noMatchText();

private:
    const QList<Instrument> &favorites() const;
    const QString &searchKey(const Instrument &instrument) const;

    MarketStore &m_store;
    mutable std::optional<QList<Instrument>> m_favorites;
    // Symbol → the name its key was made of and the key: each name is transliterated once.
    mutable QHash<QString, std::pair<QString, QString>> m_searchKeys;
};
