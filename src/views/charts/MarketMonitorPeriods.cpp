/*
 * Presents the market store through the narrow interface of the period buttons by forwarding calls
 * to it. It keeps no copy of the group, instruments or choices, only a reference, so the store
 * must outlive it.
 */
#include "views/charts/MarketMonitorPeriods.h"

#include "stores/market/MarketStore.h"

MarketMonitorPeriods::MarketMonitorPeriods(MarketStore &store, QObject *parent) : MonitorPeriods(parent), m_store(store)
{
    // Both store signals are passed on as one, so a listener needs a single connection to hear of
    // either change.
    for (auto signal : {&MarketStore::monitorInstrumentsChanged, &MarketStore::monitorPreferencesChanged})
        connect(&store, signal, this, &MonitorPeriods::changed);
}

QString MarketMonitorPeriods::monitorGroupID() const
{
    return m_store.monitorGroupID();
}

QList<Instrument> MarketMonitorPeriods::monitorInstruments() const
{
    return m_store.monitorInstruments();
}

MonitorPeriods::Preference MarketMonitorPeriods::monitorPreference(const QString &group, const QString &symbol) const
{
    const MonitorChartPreference stored = m_store.monitorPreference(group, symbol);
    return {stored.period, stored.intraday};
}

void MarketMonitorPeriods::setMonitorPeriods(const QString &group, const QList<Instrument> &instruments,
                                             Period period, bool intraday)
{
    m_store.setMonitorPeriods(group, instruments, period, intraday);
}
