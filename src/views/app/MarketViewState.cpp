/*
 * Holds the view state that a window's parts share, behind setters of one pattern: an equal value
 * returns at once, a new one is stored and then signalled. The early return lets a widget write
 * back what it was just told without starting a signal loop. The order-book flag also passes
 * through the settings store, read at construction and written on change.
 */
#include "views/app/MarketViewState.h"

#include "platform/SettingsStore.h"
#include "stores/market/MarketStore.h"

namespace {
const QString showsOrderBookKey = QStringLiteral("market.showsOrderBook");
}

MarketViewState::MarketViewState(MarketStore &store, SettingsStore &preferences, QObject *parent)
    : QObject(parent), m_store(store), m_preferences(preferences),
      m_showsOrderBook(preferences.flag(showsOrderBookKey).value_or(true))
{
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
    // Handed to the settings store before the signal, so slots run after both copies were set.
    m_preferences.set(showsOrderBookKey, shown);
    emit showsOrderBookChanged();
}

void MarketViewState::setDrop(std::optional<QString> target, bool after)
{
    if (target == m_dropTarget && after == m_dropAfter)
        return;
    m_dropTarget = std::move(target);
    m_dropAfter = after;
    // Target and side share one signal, so no listener sees a new target with the old side.
    emit dropChanged();
}

void MarketViewState::setRowFrames(QHash<QString, QRectF> frames)
{
    if (frames == m_rowFrames)
        return;
    m_rowFrames = std::move(frames);
    emit rowFramesChanged();
}
