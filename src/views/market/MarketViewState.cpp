/*
 * Holds what the main window's parts share and derives the watch list from it and the store. Each
 * setter returns on an equal value, so its signal means a real change. Store signals and the tab,
 * search and sort signals drop the cached list, and the next call of filtered() builds it again.
 * Tab selection, stepping and reordering work on that same list, so they follow the rows as shown,
 * and they hand selections and moves to the store.
 */
#include "views/market/MarketViewState.h"

#include "platform/SettingsStore.h"
#include "stores/catalog/CatalogSearch.h"
#include "stores/market/MarketStore.h"
#include "views/market/MarketTabs.h"
#include "views/window/ContractNavigation.h"

#include <algorithm>
#include <limits>

namespace {
const QString showsOrderBookKey = QStringLiteral("market.showsOrderBook");
}

// The order book shows unless the settings store holds a flag saying otherwise. The current group
// is recorded at the start, so that only a later change of group resets the tab and search.
MarketViewState::MarketViewState(MarketStore &store, SettingsStore &preferences, QObject *parent)
    : QObject(parent), m_store(store), m_preferences(preferences),
      m_showsOrderBook(preferences.flag(showsOrderBookKey).value_or(true)),
      m_groupID(store.sidebarGroupID())
{
    connect(&store, &MarketStore::sidebarGroupIDChanged, this, &MarketViewState::showGroup);
    // These signals cover what filter() reads from the store. If it comes to read anything more,
    // the matching signal must be added here, or the list goes stale.
    for (const auto changed : {&MarketStore::instrumentsChanged, &MarketStore::browsingInstrumentsChanged,
                               &MarketStore::productInstrumentsChanged, &MarketStore::favoritesChanged,
                               &MarketStore::favoriteOrderChanged, &MarketStore::groupsChanged,
                               &MarketStore::sidebarGroupIDChanged, &MarketStore::quotesChanged,
                               &MarketStore::changeBasisChanged, &MarketStore::changeReferencesChanged,
                               &MarketStore::overseasCacheChanged, &MarketStore::overseasDayChanged})
        connect(&store, changed, this, &MarketViewState::forgetFiltered);
    // Connected in the constructor, these run before listeners that connect later, so such a
    // listener already finds the old list dropped.
    for (const auto changed :
         {&MarketViewState::marketChanged, &MarketViewState::searchChanged, &MarketViewState::sortByChangeChanged})
        connect(this, changed, this, &MarketViewState::forgetFiltered);
}

void MarketViewState::forgetFiltered()
{
    // Dropped before the signal, so a listener that calls filtered() at once gets a new list.
    m_filtered.reset();
    emit filteredInputsChanged();
}

void MarketViewState::showGroup()
{
    if (m_store.sidebarGroupID() == m_groupID)
        return;
    // Recorded before the setters run, since their signals may lead back here.
    m_groupID = m_store.sidebarGroupID();
    setSearch(QString());
    setMarket(MarketTabs::everything());
}

void MarketViewState::setMarket(const QString &market)
{
    if (market == m_market)
        return;
    m_market = market;
    emit marketChanged();
}

void MarketViewState::setSearch(const QString &search)
{
    if (search == m_search)
        return;
    m_search = search;
    emit searchChanged();
}

void MarketViewState::setSortByChange(bool on)
{
    if (on == m_sortByChange)
        return;
    m_sortByChange = on;
    emit sortByChangeChanged();
}

void MarketViewState::setShowMASettings(bool shown)
{
    if (shown == m_showMASettings)
        return;
    m_showMASettings = shown;
    emit showMASettingsChanged();
}

void MarketViewState::setShowsOrderBook(bool shown)
{
    if (shown == m_showsOrderBook)
        return;
    m_showsOrderBook = shown;
    // Stored before the signal, so listeners find the setting already written.
    m_preferences.set(showsOrderBookKey, shown);
    emit showsOrderBookChanged();
}

void MarketViewState::setDrop(std::optional<QString> target, bool after)
{
    // Both parts count: moving from the upper to the lower half of one row keeps the target but
    // changes the side of the bar.
    if (target == m_dropTarget && after == m_dropAfter)
        return;
    m_dropTarget = std::move(target);
    m_dropAfter = after;
    emit dropChanged();
}

void MarketViewState::setRowFrames(QHash<QString, QRectF> frames)
{
    if (frames == m_rowFrames)
        return;
    m_rowFrames = std::move(frames);
    emit rowFramesChanged();
}

// Fills the cache on first use, although const. The reference points into that cache and ends with
// the next forgetFiltered(), so a caller that may trigger a store change should copy the list.
const QList<Instrument> &MarketViewState::filtered() const
{
    if (!m_filtered)
        m_filtered = filter();
    return *m_filtered;
}

QList<Instrument> MarketViewState::filter() const
{
    const QSet<QString> &favorites = m_store.favorites();
    const MarketStore::QuoteTable &quotes = m_store.quotes();
    QList<Instrument> listed;
    for (const Instrument &instrument : m_store.sidebarInstruments()) {
        // Both tests must pass: the sidebar's instruments may include some that are not
        // favourites.
        if (!favorites.contains(instrument.symbol) || !MarketTabs::admits(m_market, instrument))
            continue;
        const auto quote = quotes.constFind(instrument.symbol);
        // The live name is tried as well, because it can differ from the catalog's. An instrument
        // without a quote is matched by the catalog search alone.
        if (CatalogSearch::matches(instrument, m_search)
            || (quote != quotes.cend() && quote->name.contains(m_search, Qt::CaseInsensitive)))
            listed.append(instrument);
    }
    if (!m_sortByChange)
        return listed;

    // The change is computed once per row and kept beside it, rather than again in each
    // comparison.
    QList<std::pair<double, Instrument>> keyed;
    keyed.reserve(listed.size());
    for (Instrument &instrument : listed) {
        const auto quote = quotes.constFind(instrument.symbol);
        const auto change = quote == quotes.cend() ? std::nullopt : m_store.change(*quote);
        // Minus infinity puts rows without a change last: 1.2, none and -3 become 1.2, -3, none.
        keyed.append({change.value_or(-std::numeric_limits<double>::infinity()), std::move(instrument)});
    }
    // Stable, so equal changes keep the group's order.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    QList<Instrument> sorted;
    sorted.reserve(keyed.size());
    for (auto &entry : keyed)
        sorted.append(std::move(entry.second));
    return sorted;
}

QStringList MarketViewState::listedSymbols() const
{
    QStringList symbols;
    for (const Instrument &instrument : filtered())
        symbols.append(instrument.symbol);
    return symbols;
}

void MarketViewState::selectTab(const QString &tab)
{
    // The tab comes first: its signal drops the old list, so the symbols read next are those of
    // the new tab. With the tab already shown, the selection is still checked.
    setMarket(tab);
    const QStringList listed = listedSymbols();
    if (!listed.isEmpty() && !listed.contains(m_store.selected()))
        m_store.select(listed.first());
}

void MarketViewState::clearFilter()
{
    setSearch(QString());
    setMarket(MarketTabs::everything());
}

void MarketViewState::stepContract(int direction)
{
    // Without a next symbol the selection stays.
    if (const auto next = ContractNavigation::next(listedSymbols(), m_store.selected(), direction))
        m_store.select(*next);
}

std::optional<ReorderDestination> MarketViewState::reorderDestination(const QString &source, double y) const
{
    // The leading :: picks the free function; without it the name would find this method.
    return ::reorderDestination(listedSymbols(), source, y, m_rowFrames);
}

void MarketViewState::dragMoved(const QString &source, double y)
{
    const auto destination = reorderDestination(source, y);
    // With no destination the bar is cleared, through no target and false.
    setDrop(destination ? std::optional(destination->symbol) : std::nullopt, destination && destination->after);
}

void MarketViewState::dragEnded(const QString &source, double y)
{
    // Under sorting by change the position follows from the quotes, so a manual move would not
    // show.
    if (!m_sortByChange) {
        // The destination is worked out again from the final height, not taken from the last drop
        // bar.
        if (const auto destination = reorderDestination(source, y))
            m_store.moveFavorite(source, destination->symbol, listedSymbols(), destination->after);
    }
    setDrop(std::nullopt, false);
}

void MarketViewState::moveRow(const QString &symbol, int offset)
{
    const QStringList listed = listedSymbols();
    const qsizetype position = listed.indexOf(symbol);
    if (position < 0)
        return;
    const qsizetype target = position + offset;
    // The first row cannot go up nor the last one down; there is no wrapping here.
    if (target < 0 || target >= listed.size())
        return;
    // The row must land beyond its neighbour. In A, B, C, moving B by +1 places it after C; by -1,
    // before A.
    m_store.moveFavorite(symbol, listed[target], listed, offset > 0);
}

void MarketViewState::moveToTop(const QString &symbol)
{
    const QStringList listed = listedSymbols();
    // Top means the first listed row, so the tab and search decide which row that is.
    if (!listed.isEmpty())
        m_store.moveFavorite(symbol, listed.first(), listed, false);
}
