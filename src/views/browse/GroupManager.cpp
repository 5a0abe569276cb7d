/*
 * Runs the create, rename and monitor flows over the groups held in the market store, and filters
 * the favourites for the checklist. The edited group is looked up through group() whenever it is
 * needed, so no copy of it is kept here. Two caches filled on demand serve the checklist: the
 * resolved favourites, dropped by favoritesChanged(), and one search key per symbol, which
 * outlives that reset.
 */
#include "views/browse/GroupManager.h"

#include "stores/catalog/CatalogSearch.h"
#include "stores/market/MarketStore.h"
#include "views/groups/GroupTabs.h"

#include <QSet>

GroupManager::GroupManager(MarketStore &store) : m_store(store) {}

std::optional<WatchlistGroup> GroupManager::group() const
{
    const QString &id = m_store.editingGroupID();
    if (id.isEmpty())
        return std::nullopt;
    for (const WatchlistGroup &group : m_store.groups())
        if (group.id == id)
            return group;
    return std::nullopt;
}

QList<Instrument> GroupManager::items() const
{
    const QStringList tokens = CatalogSearch::tokens(search);
    // Without tokens the whole list is returned and no search key is made.
    if (tokens.isEmpty())
        return favorites();
    QList<Instrument> matching;
    for (const Instrument &instrument : favorites())
        if (CatalogSearch::containsAll(searchKey(instrument), tokens))
            matching.append(instrument);
    return matching;
}

void GroupManager::favoritesChanged()
{
    m_favorites.reset();
}

const QList<Instrument> &GroupManager::favorites() const
{
    if (!m_favorites) {
        m_favorites = m_store.orderedFavorites();
        QSet<QString> listed;
        for (const Instrument &instrument : *m_favorites)
            listed.insert(instrument.symbol);
        // Keys of symbols that left the favourites go, so the hash stays bounded by the list; the
        // others are reused after the reset.
        m_searchKeys.removeIf([&](decltype(m_searchKeys)::iterator entry) { return !listed.contains(entry.key()); });
    }
    return *m_favorites;
}

const QString &GroupManager::searchKey(const Instrument &instrument) const
{
    auto &[name, key] = m_searchKeys[instrument.symbol];
    // A symbol met for the first time gets a pair of empty strings, so an empty key means "not
    // made yet"; a changed name has its key made again. The reference points into the hash and
    // holds only until the next insertion, so items() uses it at once.
    if (key.isEmpty() || name != instrument.name) {
        name = instrument.name;
        key = CatalogSearch::searchKey(CatalogEntry{instrument, QString(), QString(), std::nullopt});
    }
    return key;
}

QString GroupManager::countText() const
{
    const auto edited = group();
    return GroupTabs::countText(edited ? edited->symbols.size() : 0);
}

bool GroupManager::canCreate() const
{
    return !newName.trimmed().isEmpty();
}

void GroupManager::create()
{
    if (!m_store.createGroup(newName)) {
        error = refusedText();
        return;
    }
    // Only a created group empties the field; a refused name stays there to be corrected.
    newName.clear();
    const auto created = group();
    editedName = created ? created->name : QString();
    error.clear();
}

void GroupManager::rename()
{
    const auto edited = group();
    if (edited && m_store.renameGroup(edited->id, editedName))
        error.clear();
    else
        error = refusedText();
}

QString GroupManager::deleteTitle() const
{
    const auto edited = group();
    return QStringLiteral("删除分组“%1”？").arg(edited ? edited->name : QString());
}

bool GroupManager::canMonitor() const
{
    const auto edited = group();
    return edited && !edited->symbols.isEmpty();
}

void GroupManager::monitor(const std::function<void(const QString &)> &openWindow)
{
    const auto edited = group();
    if (!edited || edited->symbols.isEmpty())
        return;
    // The store learns the group before the window is asked for, so a monitor opened by the call
    // can already read it.
    m_store.setMonitorGroupID(edited->id);
    if (openWindow)
        openWindow(QStringLiteral("monitor"));
}

void GroupManager::shown()
{
    const auto edited = group();
    editedName = edited ? edited->name : QString();
}

void GroupManager::editedGroupChanged()
{
    shown();
    error.clear();
    search.clear();
}

QString GroupManager::refusedText()
{
    return QStringLiteral("请输入不重复的分组名称");
}

QString GroupManager::deleteMessage()
{
    return QStringLiteral("组内品种仍保留在全部自选中。");
}

QString GroupManager::placeholderText()
{
    return QStringLiteral("新建分组，再选择要一起观看的自选品种");
}

QString GroupManager::noMatchText()
{
    return QStringLiteral("没有匹配的自选品种");
}
