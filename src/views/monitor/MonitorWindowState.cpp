/*
 * Keeps the monitor window's options, writes the saved ones to the settings and decides which
 * instruments are shown. Plain flags change through setFlag, while compact and the night filter
 * are properties whose notifiers react to setters and bindings alike. The filtered list is rebuilt
 * by refilter, which the timer, the filter switch, store changes and start all reach. Period
 * requests go from the command to the store for the group being monitored.
 */
#include "views/monitor/MonitorWindowState.h"

#include "platform/SettingsStore.h"
#include "stores/market/MarketStore.h"
#include "views/monitor/MonitorSessionFilter.h"

namespace {

const char *const pinnedKey = "monitor.compact.pinned";
const char *const showsChartsKey = "monitor.compact.showsCharts";
const char *const onlyOpenKey = "monitor.onlyOpen";
const char *const intradayKey = "monitor.compact.intraday";

} // namespace

MonitorWindowState::MonitorWindowState(MarketStore &store, SettingsStore &settings, Clock clock, QObject *parent)
    : QObject(parent),
      m_store(store),
      m_settings(settings),
      m_clock(std::move(clock)),
      m_pinned(settings.flag(QLatin1String(pinnedKey)).value_or(true)),
      m_showsCharts(settings.flag(QLatin1String(showsChartsKey)).value_or(true)),
      m_onlyOpen(settings.flag(QLatin1String(onlyOpenKey)).value_or(false)),
      m_intraday(settings.flag(QLatin1String(intradayKey)).value_or(true)),
      m_shownGroup(store.monitorGroupID())
{
    m_filterTimer.setInterval(1000);
    connect(&m_filterTimer, &QTimer::timeout, this, &MonitorWindowState::updateOpen);
    // The notifier is added further down and does not run for the value the property already has,
    // so a filter saved as on needs its timer started here.
    if (m_onlyOpen)
        m_filterTimer.start();
    connect(&store, &MarketStore::monitorInstrumentsChanged, this, &MonitorWindowState::followMonitoredInstruments);
    connect(&m_periodCommand, &ChartPeriodCommand::requestChanged, this, &MonitorWindowState::followPeriodRequest);
    // The notifier objects are kept as members because destroying one ends its subscription.
    m_compactNotifier = m_compact.addNotifier([this] { emit compactChanged(); });
    m_onlyOpenNotifier = m_onlyOpen.addNotifier([this] { followOnlyOpen(); });
}

void MonitorWindowState::setPinned(bool value)
{
    setFlag(m_pinned, value, pinnedKey, &MonitorWindowState::pinnedChanged);
}

void MonitorWindowState::setShowsCharts(bool value)
{
    setFlag(m_showsCharts, value, showsChartsKey, &MonitorWindowState::showsChartsChanged);
}

void MonitorWindowState::followOnlyOpen()
{
    const bool on = m_onlyOpen;
    if (on)
        m_filterTimer.start();
    else
        m_filterTimer.stop();
    m_settings.set(QLatin1String(onlyOpenKey), on);
    // The list is filtered before anyone hears of the change.
    refilter();
    emit onlyOpenChanged();
    // Sent whatever refilter returned, since shownInstruments now reads from the other list.
    emit shownInstrumentsChanged();
}

void MonitorWindowState::setIntraday(bool value)
{
    setFlag(m_intraday, value, intradayKey, &MonitorWindowState::intradayChanged);
}

QList<Instrument> MonitorWindowState::shownInstruments() const
{
    return m_onlyOpen ? m_openInstruments : m_store.monitorInstruments();
}

void MonitorWindowState::start()
{
    m_store.startPolling();
    updateOpen();
}

void MonitorWindowState::updateOpen()
{
    // A changed list matters to listeners only while the filter is on; otherwise they are shown
    // the store's own list.
    if (refilter() && m_onlyOpen)
        emit shownInstrumentsChanged();
}

bool MonitorWindowState::refilter()
{
    const QDateTime now = m_clock();
    QList<Instrument> open;
    // The store's order is kept, so the comparison below also sees a mere reordering as a change.
    for (const Instrument &instrument : m_store.monitorInstruments())
        if (MonitorSessionFilter::includes(instrument, now))
            open.append(instrument);
    if (open == m_openInstruments)
        return false;
    m_openInstruments = std::move(open);
    return true;
}

void MonitorWindowState::setFlag(bool &field, bool value, const char *key, void (MonitorWindowState::*changed)())
{
    // An unchanged value is neither written nor announced, which also stops a control that sets
    // the flag again in answer to the signal.
    if (value == field)
        return;
    // The field is set first, so a slot reading the getter during the signal sees the new value.
    field = value;
    m_settings.set(QLatin1String(key), value);
    emit(this->*changed)();
}

void MonitorWindowState::followMonitoredInstruments()
{
    const bool regrouped = m_shownGroup != m_store.monitorGroupID();
    m_shownGroup = m_store.monitorGroupID();
    // refilter stands first so that short-circuiting cannot skip it. With the filter on, an equal
    // list is announced only if the group changed; with it off, this always announces.
    if (refilter() || !m_onlyOpen || regrouped)
        emit shownInstrumentsChanged();
}

void MonitorWindowState::followPeriodRequest()
{
    const auto &request = m_periodCommand.request();
    // A request carries the group it was made for. One for a group other than the monitored one is
    // ignored and does not touch the present group's periods.
    if (!request || request->scope != m_store.monitorGroupID())
        return;
    m_store.setMonitorPeriods(m_store.monitorGroupID(), m_store.monitorInstruments(), request->period,
                              request->intraday);
}
