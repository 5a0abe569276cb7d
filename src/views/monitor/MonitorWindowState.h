#pragma once

#include "market/instruments/Instrument.h"
#include "platform/Clock.h"
#include "views/charts/ChartPeriodCommand.h"

#include <QList>
#include <QObject>
#include <QProperty>
#include <QPropertyNotifier>
#include <QTimer>

class MarketStore;
class SettingsStore;

// What the monitor window's two modes share: the compact flag, the saved compact options and
// night-session filter, the instruments shown and the window's period command. Made with each
// monitor window, so each opening starts full with a fresh command and an empty filtered list.
class MonitorWindowState : public QObject
{
    Q_OBJECT

public:
    // The stores must outlive the state. `clock` tells the filter the time.
    MonitorWindowState(MarketStore &store, SettingsStore &settings, Clock clock = systemClock(),
                       QObject *parent = nullptr);

    // Never saved.
    bool compact() const { return m_compact; }
    void setCompact(bool value) { m_compact = value; }
    // "monitor.compact.pinned": the compact window floats above the others.
    bool pinned() const { return m_pinned; }
    void setPinned(bool value);
    // "monitor.compact.showsCharts": tiles, else quote rows.
    bool showsCharts() const { return m_showsCharts; }
    void setShowsCharts(bool value);
    // "monitor.onlyOpen": the night-session filter.
    bool onlyOpen() const { return m_onlyOpen; }
    void setOnlyOpen(bool value) { m_onlyOpen = value; }
    // The two flags as the window's controls bind to them; a change through either is one
    // through the setters.
    QProperty<bool> &compactBinding() { return m_compact; }
    QProperty<bool> &onlyOpenBinding() { return m_onlyOpen; }
    // "monitor.compact.intraday": tiles draw today's minutes, else 20 day candles.
    bool intraday() const { return m_intraday; }
    void setIntraday(bool value);

    // The monitored instruments that passed the filter at its last evaluation.
    const QList<Instrument> &openInstruments() const { return m_openInstruments; }
    // What every part of the window shows: the filtered list while the filter is on.
    QList<Instrument> shownInstruments() const;

    ChartPeriodCommand &periodCommand() { return m_periodCommand; }
    // Runs once a second while the filter is on, and idles otherwise.
    const QTimer &filterTimer() const { return m_filterTimer; }

    // When the window's content first appears: starts the store's polling, then filters.
    void start();
    // Filters the monitored instruments at the clock's time; reassigns the list only when it
    // changes.
    void updateOpen();

signals:
    void compactChanged();
    void pinnedChanged();
    void showsChartsChanged();
    void onlyOpenChanged();
    void intradayChanged();
    // The list, or the group it is of: the same list of another group is news too.
    void shownInstrumentsChanged();

private:
    void setFlag(bool &field, bool value, const char *key, void (MonitorWindowState::*changed)());
    // Filters the list at the clock's time; true when it changed.
    bool refilter();
    void followOnlyOpen();
    void followMonitoredInstruments();
    void followPeriodRequest();

    MarketStore &m_store;
    SettingsStore &m_settings;
    Clock m_clock;
    QProperty<bool> m_compact{false};
    bool m_pinned;
    bool m_showsCharts;
    QProperty<bool> m_onlyOpen;
    bool m_intraday;
    QList<Instrument> m_openInstruments;
    // The monitored group the shown list was last announced for.
    QString m_shownGroup;
    // The window's, not a view's: a full view rebuilt on leaving compact never takes a request
    // again, which would store an old period over later choices of single panels.
    ChartPeriodCommand m_periodCommand;
    QTimer m_filterTimer;
    QPropertyNotifier m_compactNotifier;
    QPropertyNotifier m_onlyOpenNotifier;
};
