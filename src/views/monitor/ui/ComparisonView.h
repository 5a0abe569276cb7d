#pragma once

#include "stores/market/MarketServices.h"
#include "views/charts/MarketMonitorPeriods.h"
#include "views/monitor/MonitorWindowState.h"
#include "views/monitor/ui/MonitorContext.h"
#include "views/window/AppEnvironment.h"

#include <QPointer>
#include <QWidget>

class CompactMonitorView;
class MarketStore;
class MonitorFullView;
class MonitorWindowMode;
class SettingsStore;

// The content of the window "monitor": the monitored group as a grid of chart panels, or as
// the compact floating panel of tiles or quote rows. Made with each opening of the window, so
// each starts full.
class ComparisonView : public QWidget
{
    Q_OBJECT

public:
    // The stores and the environment's objects outlive the view; `services` reach its charts.
    ComparisonView(MarketStore &store, SettingsStore &settings, const AppEnvironment &environment,
                   MarketServices services = {}, QWidget *parent = nullptr);
    ~ComparisonView() override;

    MonitorWindowState &state() { return m_state; }
    // The one shown, by mode.
    MonitorFullView *fullView() const;
    CompactMonitorView *compactView() const;
    // Made when the view first shows in its window.
    MonitorWindowMode *windowMode() const { return m_mode; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showMode();

    MarketStore &m_store;
    SettingsStore &m_settings;
    AppEnvironment m_environment;
    MonitorContext m_context;
    MonitorWindowState m_state;
    MarketMonitorPeriods m_periods;
    QPointer<MonitorFullView> m_full;
    QPointer<CompactMonitorView> m_compact;
    MonitorWindowMode *m_mode = nullptr;
};
