/*
 * Gives each published field one place where it is replaced and its signal raised through
 * m_changes. Values are taken by value and moved in, so callers build a changed copy and pass it
 * whole. Some setters also announce values derived from the field, in one batch with the field's
 * own signal. None of them loads or saves anything; that is up to the callers.
 */
#include "stores/market/MarketStore.h"

// Plain setters of the published fields: assign and signal, equal values too.

void MarketStore::setInstruments(QList<Instrument> value)
{
    const ChangeBatch batch(m_changes);
    m_changes.publish(m_instruments, std::move(value), &MarketStore::instrumentsChanged);
    // The selected symbol is resolved through this list, so its instrument may differ although the
    // symbol stayed the same.
    m_changes.announce(&MarketStore::selectedInstrumentChanged);
    m_changes.announce(&MarketStore::monitorInstrumentsChanged);
}

void MarketStore::setBrowsingInstruments(QList<Instrument> value)
{
    const ChangeBatch batch(m_changes);
    m_changes.publish(m_browsingInstruments, std::move(value), &MarketStore::browsingInstrumentsChanged);
    // This list is the second that resolve() searches, so a new one can change what the selected
    // symbol resolves to.
    m_changes.announce(&MarketStore::selectedInstrumentChanged);
    m_changes.announce(&MarketStore::monitorInstrumentsChanged);
}

void MarketStore::setProductInstruments(QList<Instrument> value)
{
    const ChangeBatch batch(m_changes);
    m_changes.publish(m_productInstruments, std::move(value), &MarketStore::productInstrumentsChanged);
    // Same dependency as for the other two lists; resolve() searches this one last before the
    // benchmarks.
    m_changes.announce(&MarketStore::selectedInstrumentChanged);
    m_changes.announce(&MarketStore::monitorInstrumentsChanged);
}

void MarketStore::setProductComparisonInstrument(MarketStore::OptionalInstrument value)
{
    m_changes.publish(m_productComparisonInstrument, std::move(value), &MarketStore::productComparisonInstrumentChanged);
}

void MarketStore::setExtendedInstrument(MarketStore::OptionalInstrument value)
{
    m_changes.publish(m_extendedInstrument, std::move(value), &MarketStore::extendedInstrumentChanged);
}

// Changes the selection only. The chart data held until then no longer matches chartIdentity(), so
// updateLiveChart() leaves it alone until loadChart() has run.
void MarketStore::setSelected(QString value)
{
    const ChangeBatch batch(m_changes);
    m_changes.publish(m_selected, std::move(value), &MarketStore::selectedChanged);
    m_changes.announce(&MarketStore::selectedInstrumentChanged);
}

// activeRelatedSymbols() reads these links at each call, so its result can change with them.
void MarketStore::setInstrumentLinks(InstrumentLinks value)
{
    m_changes.publish(m_instrumentLinks, std::move(value), &MarketStore::instrumentLinksChanged);
}

void MarketStore::setRelatedOrigin(MarketStore::OptionalInstrument value)
{
    m_changes.publish(m_relatedOrigin, std::move(value), &MarketStore::relatedOriginChanged);
}

// The list may be shorter than the number of groups; the readers cope with that. Storing it
// permanently is done by cycleBenchmark(), not here.
void MarketStore::setBenchmarkSymbols(QStringList value)
{
    m_changes.publish(m_benchmarkSymbols, std::move(value), &MarketStore::benchmarkSymbolsChanged);
}

// Replaces the whole table. The chart does not follow by itself: updateLiveChart() has to be
// called to bring the new quote in.
void MarketStore::setQuotes(MarketStore::QuoteTable value)
{
    m_changes.publish(m_quotes, std::move(value), &MarketStore::quotesChanged);
}

void MarketStore::setError(MarketStore::OptionalText value)
{
    m_changes.publish(m_error, std::move(value), &MarketStore::errorChanged);
}

void MarketStore::setConnectionHealth(OrvelConnectionHealth value)
{
    m_changes.publish(m_connectionHealth, std::move(value), &MarketStore::connectionHealthChanged);
}

void MarketStore::setRefreshInterval(double value)
{
    m_changes.publish(m_refreshInterval, value, &MarketStore::refreshIntervalChanged);
}

// The generation is part of chartIdentity(), so a new value makes the result of a running load
// unwanted and lets the next load clear the old chart.
void MarketStore::setConnectionGeneration(qint64 value)
{
    m_changes.publish(m_connectionGeneration, value, &MarketStore::connectionGenerationChanged);
}

void MarketStore::setLastFetch(MarketStore::OptionalTime value)
{
    m_changes.publish(m_lastFetch, std::move(value), &MarketStore::lastFetchChanged);
}

void MarketStore::setFailedSymbols(QSet<QString> value)
{
    m_changes.publish(m_failedSymbols, std::move(value), &MarketStore::failedSymbolsChanged);
}

// For a candle chart this changes its identity; an intraday chart does not depend on the period.
void MarketStore::setPeriod(Period value)
{
    m_changes.publish(m_period, value, &MarketStore::periodChanged);
}

// Switches which kind of data the next loadChart() asks for and which one updateLiveChart()
// maintains.
void MarketStore::setShowIntraday(bool value)
{
    m_changes.publish(m_showIntraday, value, &MarketStore::showIntradayChanged);
}

void MarketStore::setIntraday(MarketStore::OptionalIntraday value)
{
    m_changes.publish(m_intraday, std::move(value), &MarketStore::intradayChanged);
}


// Concerns the text alone: clearing it does not lift the wait in m_chartRetryAt.
void MarketStore::setChartError(MarketStore::OptionalText value)
{
    m_changes.publish(m_chartError, std::move(value), &MarketStore::chartErrorChanged);
}

void MarketStore::setChartLoading(bool value)
{
    m_changes.publish(m_chartLoading, value, &MarketStore::chartLoadingChanged);
}


// The set does not carry an order, so callers that add or remove a symbol must update
// m_favoriteOrder too.
void MarketStore::setFavorites(QSet<QString> value)
{
    m_changes.publish(m_favorites, std::move(value), &MarketStore::favoritesChanged);
}

void MarketStore::setFavoriteOrder(QStringList value)
{
    const ChangeBatch batch(m_changes);
    m_changes.publish(m_favoriteOrder, std::move(value), &MarketStore::favoriteOrderChanged);
    // The monitored instruments are announced with the order, not with the set, so changing
    // m_favorites alone does not raise this signal.
    m_changes.announce(&MarketStore::monitorInstrumentsChanged);
}

void MarketStore::setGroups(QList<WatchlistGroup> value)
{
    const ChangeBatch batch(m_changes);
    m_changes.publish(m_groups, std::move(value), &MarketStore::groupsChanged);
    m_changes.announce(&MarketStore::monitorInstrumentsChanged);
}

void MarketStore::setEditingGroupID(QString value)
{
    m_changes.publish(m_editingGroupID, std::move(value), &MarketStore::editingGroupIDChanged);
}

void MarketStore::setMonitorRefresh(qint64 value)
{
    m_changes.publish(m_monitorRefresh, value, &MarketStore::monitorRefreshChanged);
}




