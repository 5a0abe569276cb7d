/*
 * Keeps the main-contract list in step with its directory, the user's filter and the window's
 * visibility. Directory signals rebuild m_keys and m_ordered, and refilter() derives m_matches
 * from them, which stepping, dragging and the row menu then work on. Reordering goes the other
 * way: a move is handed to the directory, and the list changes here when its signal comes back.
 * Between shown() and left() the market store also receives the contracts as its browsing list,
 * and a timer advances the night-session clock.
 */
#include "views/contracts/MainContractsState.h"

#include "market/sessions/FuturesSession.h"
#include "stores/catalog/CatalogSearch.h"
#include "stores/contracts/MainContractsStore.h"
#include "stores/market/MarketStore.h"
#include "views/contracts/MainContractRowLayout.h"
#include "views/contracts/MainContractTexts.h"
#include "views/window/ContractNavigation.h"

#include <algorithm>

// Members are initialised in the order of their declaration, so m_clock is ready when
// m_sessionClock calls it; the parameter has been moved from by then. No filter is set yet, so the
// matches start as the whole ordered list.
MainContractsState::MainContractsState(MarketStore &store, MainContractsStore &directory, Clock clock, QObject *parent)
    : QObject(parent),
      m_store(store),
      m_directory(directory),
      m_clock(std::move(clock)),
      m_exchange(MainContractTexts::allExchanges()),
      m_sessionClock(m_clock())
{
    m_sessionTimer.setInterval(30'000);
    connect(&m_sessionTimer, &QTimer::timeout, this, &MainContractsState::advanceSessionClock);
    connect(&directory, &MainContractsStore::entriesChanged, this, &MainContractsState::directoryChanged);
    connect(&directory, &MainContractsStore::productOrderChanged, this, &MainContractsState::orderChanged);
    for (const CatalogEntry &entry : directory.entries())
        m_keys.insert(entry.instrument.symbol, CatalogSearch::searchKey(entry));
    m_ordered = directory.orderedEntries();
    m_matches = m_ordered;
}

// The store outlives this object, so a window destroyed while on screen must still take its
// browsing list back.
MainContractsState::~MainContractsState()
{
    if (m_onScreen)
        left();
}

void MainContractsState::setSelected(const QString &symbol)
{
    if (symbol == m_selected)
        return;
    m_selected = symbol;
    emit selectedChanged();
}

std::optional<CatalogEntry> MainContractsState::selectedEntry() const
{
    for (const CatalogEntry &entry : m_directory.entries()) {
        if (entry.instrument.symbol == m_selected)
            return entry;
    }
    return std::nullopt;
}

void MainContractsState::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    m_query = query;
    // Handlers of this signal still see the old matches; matchesChanged follows only if the new
    // query leaves a different list.
    emit queryChanged();
    refilter();
}

void MainContractsState::setExchange(const QString &exchange)
{
    if (exchange == m_exchange)
        return;
    m_exchange = exchange;
    emit exchangeChanged();
    refilter();
}

// Walks m_ordered, so the matches keep the user's order. The selection is left alone even when its
// row is filtered out.
void MainContractsState::refilter()
{
    const QStringList wanted = CatalogSearch::tokens(m_query);
    const bool anyExchange = m_exchange == MainContractTexts::allExchanges();
    QList<CatalogEntry> matches;
    for (const CatalogEntry &entry : std::as_const(m_ordered)) {
        if (!anyExchange && entry.market != m_exchange)
            continue;
        if (CatalogSearch::containsAll(m_keys.value(entry.instrument.symbol), wanted))
            matches.append(entry);
    }
    if (matches == m_matches)
        return;
    m_matches = std::move(matches);
    emit matchesChanged();
}

void MainContractsState::step(int direction)
{
    QStringList symbols;
    symbols.reserve(m_matches.size());
    for (const CatalogEntry &entry : std::as_const(m_matches))
        symbols.append(entry.instrument.symbol);
    if (const auto next = ContractNavigation::next(symbols, m_selected, direction))
        setSelected(*next);
}

// Looks in the whole directory, not in the matches, so a selection hidden by the filter survives.
// An empty list leaves the selection as it is.
void MainContractsState::selectDefault()
{
    if (selectedEntry() || m_matches.isEmpty())
        return;
    setSelected(m_matches.first().instrument.symbol);
}

void MainContractsState::shown()
{
    m_onScreen = true;
    // Read here because the timer's first tick comes only 30 seconds later, and the clock may have
    // stood still while the window was away.
    m_sessionClock = m_clock();
    emit sessionClockChanged();
    m_sessionTimer.start();
    m_appearing = std::make_unique<CancelSource>();
    // The task runs at once up to its first suspension and goes on by itself; its token is the
    // only hold the window keeps on it.
    static_cast<void>(appear(m_appearing->token()));
}

// Dropping the cancel source ends the refresh appear() may still be waiting for. The empty list
// then withdraws the browsing quotes.
void MainContractsState::left()
{
    m_onScreen = false;
    m_appearing.reset();
    m_sessionTimer.stop();
    m_store.setBrowsingInstruments({});
}

// The quote list is set before polling and refreshing start, so that both already cover the main
// contracts. The token is taken by value and lives in the coroutine, apart from m_appearing.
QCoro::Task<void> MainContractsState::appear(CancelToken token)
{
    syncQuotes();
    selectDefault();
    m_store.startPolling();
    // Nothing of this object is touched after the await: the window may be gone.
    co_await m_store.refresh(std::move(token));
}

// The keys are rebuilt before orderChanged(), whose refilter() looks them up: an entry without a
// key would be searched as empty text. Off screen the list still follows the directory, while
// quotes and default selection wait for shown().
void MainContractsState::directoryChanged()
{
    m_keys.clear();
    for (const CatalogEntry &entry : m_directory.entries())
        m_keys.insert(entry.instrument.symbol, CatalogSearch::searchKey(entry));
    orderChanged();
    if (!m_onScreen)
        return;
    syncQuotes();
    selectDefault();
}

void MainContractsState::orderChanged()
{
    m_ordered = m_directory.orderedEntries();
    refilter();
}

// Takes m_ordered and not the matches, so typing a query or choosing an exchange does not change
// which quotes are asked for.
void MainContractsState::syncQuotes()
{
    m_store.setBrowsingInstruments(CatalogEntry::instrumentsOf(m_ordered));
}

void MainContractsState::advanceSessionClock()
{
    m_sessionClock = m_clock();
    emit sessionClockChanged();
}

bool MainContractsState::dimmed(const CatalogEntry &entry) const
{
    return FuturesSession::isNightWindow(m_sessionClock) && FuturesSession::isDayOnly(entry.instrument, entry.market);
}

// A drag reports many positions over the same gap; the signal goes out only when the target or its
// side changes.
void MainContractsState::setDrop(std::optional<QString> target, bool after)
{
    if (target == m_dropTarget && after == m_dropAfter)
        return;
    m_dropTarget = std::move(target);
    m_dropAfter = after;
    emit dropChanged();
}

void MainContractsState::dragMoved(const CatalogEntry &source, double y)
{
    // dragEnded() asks the same function with the same rows, so the marker shown and the final
    // drop agree. Dragging the first of three rows to y 50 passes the second's middle at 48 and
    // marks the place before the third.
    const auto destination = MainContractRowLayout::destination(m_matches, source.instrument.symbol, y);
    if (destination)
        setDrop(destination->entry.instrument.symbol, destination->after);
    else
        setDrop(std::nullopt, false);
}

void MainContractsState::dragEnded(const CatalogEntry &source, double y)
{
    if (const auto destination = MainContractRowLayout::destination(m_matches, source.instrument.symbol, y))
        m_directory.move(source, destination->entry, m_matches, destination->after);
    setDrop(std::nullopt, false);
}

void MainContractsState::dragDropped()
{
    setDrop(std::nullopt, false);
}

MainContractsState::RowMenu MainContractsState::rowMenu(const QString &symbol) const
{
    RowMenu menu;
    // Set before the check for an empty list: a saved order can be reset even when the filter
    // leaves no row.
    menu.resetOrder = !m_directory.productOrder().isEmpty();
    if (m_matches.isEmpty())
        return menu;
    // A single listed row is both first and last, which turns off all four moves.
    const bool first = m_matches.first().instrument.symbol == symbol;
    const bool last = m_matches.last().instrument.symbol == symbol;
    menu.pinToTop = menu.moveUp = !first;
    menu.moveDown = menu.pinToBottom = !last;
    return menu;
}

void MainContractsState::moveToTop(const CatalogEntry &entry)
{
    if (!m_matches.isEmpty())
        m_directory.move(entry, m_matches.first(), m_matches, false);
}

void MainContractsState::moveToBottom(const CatalogEntry &entry)
{
    if (!m_matches.isEmpty())
        m_directory.move(entry, m_matches.last(), m_matches, true);
}

void MainContractsState::moveRow(const CatalogEntry &entry, int offset)
{
    const auto found = std::find_if(m_matches.cbegin(), m_matches.cend(), [&entry](const CatalogEntry &row) {
        return row.instrument.symbol == entry.instrument.symbol;
    });
    if (found == m_matches.cend())
        return;
    // Counted among the listed rows, so the neighbour is the visible one. Moving row 1 of three by
    // +1 gives target 2 and lands after it; by −1 it gives target 0 and lands before it. A target
    // beyond either end changes nothing.
    const qsizetype target = (found - m_matches.cbegin()) + offset;
    if (target < 0 || target >= m_matches.size())
        return;
    m_directory.move(entry, m_matches[target], m_matches, offset > 0);
}

void MainContractsState::resetOrder()
{
    m_directory.resetOrder();
}
