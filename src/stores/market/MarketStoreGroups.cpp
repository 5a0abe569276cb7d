/*
 * Creates, renames, deletes and fills watchlist groups, and keeps the sidebar, monitor and editing
 * views pointed at a usable group. Edits work on a copy of m_groups that goes back through
 * setGroups, followed by a save. An empty id stands for all favourites, so the lookups treat it
 * apart from real ids. Switching the sidebar group remembers the selection of the group being
 * left, then restoreGroupSelection picks one for the group being entered.
 */
#include "stores/market/MarketStore.h"

#include <QUuid>

namespace {

// The name of the empty group id: all favourites. No group may take it.
const QString allFavoritesName = QStringLiteral("全部自选");

// The trimmed name, or none when it is empty, reserved, or the name of a group other than
// `renamed` under a case-insensitive comparison.
std::optional<QString> availableName(const QString &name, const QList<WatchlistGroup> &groups,
                                     const std::optional<QString> &renamed = std::nullopt)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || trimmed == allFavoritesName)
        return std::nullopt;
    // With no `renamed`, the id comparison holds for each group, so creation checks them all. A
    // rename passes its own id, so "tech" can become "Tech" without clashing with itself.
    for (const WatchlistGroup &group : groups)
        if (group.id != renamed && group.name.compare(trimmed, Qt::CaseInsensitive) == 0)
            return std::nullopt;
    return trimmed;
}

qsizetype indexOfGroup(const QList<WatchlistGroup> &groups, const QString &id)
{
    for (qsizetype i = 0; i < groups.size(); ++i)
        if (groups[i].id == id)
            return i;
    return -1;
}

} // namespace

std::optional<QString> MarketStore::createGroup(const QString &name)
{
    const ChangeBatch batch(m_changes);
    const auto trimmed = availableName(name, m_groups);
    if (!trimmed)
        return std::nullopt;
    // The id holds only hex digits and hyphens, so the colon that joins group and symbol in the
    // monitor preference keys cannot occur inside it.
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    setGroups(m_groups + QList<WatchlistGroup>{{id, *trimmed, {}}});
    setEditingGroupID(id);
    save();
    return id;
}

bool MarketStore::renameGroup(const QString &id, const QString &name)
{
    const auto trimmed = availableName(name, m_groups, id);
    const qsizetype index = indexOfGroup(m_groups, id);
    // An unknown id, the empty one included, gives index -1 and must stop here before the list is
    // indexed.
    if (!trimmed || index < 0)
        return false;
    QList<WatchlistGroup> groups = m_groups;
    groups[index].name = *trimmed;
    setGroups(groups);
    save();
    return true;
}

void MarketStore::deleteGroup(const QString &id)
{
    const ChangeBatch batch(m_changes);
    // All favourites is no group: deleting it would only drop its monitor charts.
    if (id.isEmpty())
        return;
    QList<WatchlistGroup> groups = m_groups;
    groups.removeIf([&](const WatchlistGroup &group) { return group.id == id; });
    // The groups are replaced before the three ids below are moved. The editing fallback then
    // picks from the remaining groups, and setSidebarGroupID finds no symbols under the deleted
    // id, so it stores no selection for it.
    setGroups(groups);
    if (m_sidebarGroupID == id)
        setSidebarGroupID(QString());
    if (m_monitorGroupID == id)
        setMonitorGroupID(QString());
    if (m_editingGroupID == id)
        setEditingGroupID(m_groups.isEmpty() ? QString() : m_groups.first().id);
    // The colon keeps a group whose id merely begins with this one.
    const QString prefix = id + u':';
    MonitorPreferences preferences = m_monitorPreferences;
    preferences.removeIf([&](MonitorPreferences::iterator entry) { return entry.key().startsWith(prefix); });
    setMonitorPreferences(std::move(preferences));
    save();
}

void MarketStore::setMembership(const Instrument &instrument, const QString &groupID, bool included)
{
    const ChangeBatch batch(m_changes);
    const qsizetype index = indexOfGroup(m_groups, groupID);
    if (index < 0)
        return;
    const QString &symbol = instrument.symbol;
    // A tick usually changes the group alone; every key written is a durable write of a whole
    // list, so only what changed is assigned and written.
    WatchListChanges changed;
    // True only when membership really flips: a symbol already in the group and `included` true
    // gives false, and nothing is rewritten.
    changed.groups = m_groups[index].symbols.contains(symbol) != included;
    if (included) {
        changed.instruments = adopt(instrument);
        // Joining a group also makes the symbol a favourite. Leaving a group touches neither the
        // favourites nor their order.
        changed.favorites = !m_favorites.contains(symbol);
        if (changed.favorites) {
            QSet<QString> favorites = m_favorites;
            favorites.insert(symbol);
            setFavorites(favorites);
        }
        changed.order = !m_favoriteOrder.contains(symbol);
        if (changed.order)
            setFavoriteOrder(m_favoriteOrder + QStringList{symbol});
    }
    if (changed.groups) {
        QList<WatchlistGroup> groups = m_groups;
        if (included)
            groups[index].symbols.append(symbol);
        else
            groups[index].symbols.removeAll(symbol);
        setGroups(groups);
    }
    save(changed);
}

QStringList MarketStore::groupSymbols(const QString &id) const
{
    if (id.isEmpty())
        return m_favoriteOrder;
    const qsizetype index = indexOfGroup(m_groups, id);
    return index < 0 ? QStringList() : m_groups[index].symbols;
}

QString MarketStore::groupName(const QString &id) const
{
    // An unknown id falls back to the all favourites name, whereas groupSymbols returns an empty
    // list for it.
    const qsizetype index = id.isEmpty() ? -1 : indexOfGroup(m_groups, id);
    return index < 0 ? allFavoritesName : m_groups[index].name;
}

void MarketStore::setSidebarGroupID(QString value)
{
    const ChangeBatch batch(m_changes);
    // Copied before publish overwrites the member; both the change check and the remembered
    // selection need the old id.
    const QString previous = m_sidebarGroupID;
    m_changes.publish(m_sidebarGroupID, std::move(value), &MarketStore::sidebarGroupIDChanged);
    write(QStringLiteral("sidebarGroupID"), m_sidebarGroupID);
    if (m_sidebarGroupID == previous)
        return;
    // The selection is remembered only if it belongs to the group being left. This has to precede
    // restoreGroupSelection, which may change m_selected.
    if (groupSymbols(previous).contains(m_selected))
        m_sidebarSelections.insert(previous, m_selected);
    restoreGroupSelection();
    writeSidebarSelections();
}

void MarketStore::restoreGroupSelection()
{
    const ChangeBatch batch(m_changes);
    setRelatedOrigin(std::nullopt);
    const QStringList symbols = groupSymbols(m_sidebarGroupID);
    const auto remembered = m_sidebarSelections.constFind(m_sidebarGroupID);
    // A remembered symbol counts only while it is still in the group.
    if (remembered != m_sidebarSelections.cend() && symbols.contains(*remembered)) {
        setSelected(*remembered);
        return;
    }
    // Without a remembered symbol, a selection that is already in the group stays, and an empty
    // group leaves the selection as it was.
    if (!symbols.contains(m_selected) && !symbols.isEmpty())
        setSelected(symbols.first());
}
