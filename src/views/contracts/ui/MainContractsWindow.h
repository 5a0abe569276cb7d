#pragma once

#include "stores/market/MarketServices.h"
#include "views/contracts/ui/ContractPeriodButtons.h"
#include "views/contracts/ui/SelectedContractPanel.h"
#include "views/panel/ui/ComparisonPanel.h"
#include "views/window/AppEnvironment.h"

#include <QWidget>

class AllChartPeriodsButtons;
class ChartPeriodCommand;
class MainContractsSidebar;
class MainContractsState;
class MainContractsStore;
class MarketFavorites;
class MarketMonitorPeriods;
class MarketStore;
class QHBoxLayout;
class QLabel;
class QStackedLayout;

// The content of the window "main-contracts": the title row with the six period buttons for
// every main contract, the sidebar, and the chart panel of the selected contract. Each
// opening makes it anew, with nothing selected or searched. While on screen it keeps every
// main contract's quote live; minimising is no leaving.
class MainContractsWindow : public QWidget
{
    Q_OBJECT

public:
    // The stores and what `environment` names must outlive the window. `services` gives the
    // chart panel its loads and clocks; its wall clock also dates the night-session marking.
    MainContractsWindow(MarketStore &store, MainContractsStore &directory, AppEnvironment environment,
                        MarketServices services = {}, QWidget *parent = nullptr);
    ~MainContractsWindow() override;

    MainContractsState &state() const { return *m_state; }
    ChartPeriodCommand &periodCommand() const { return *m_periodCommand; }
    AllChartPeriodsButtons *periodButtons() const { return m_periodButtons.buttons(); }
    MainContractsSidebar *sidebar() const { return m_sidebar; }
    // The selected contract's panel; none while the placeholder shows.
    ComparisonPanel *panel() const { return m_panel.panel(); }
    QLabel *placeholder() const { return m_placeholder; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QWidget *titleRow();
    void showPeriodButtons();
    void showSelection();
    void followPeriodCommand();

    MarketStore &m_store;
    MainContractsStore &m_directory;
    AppEnvironment m_environment;
    MarketServices m_services;
    MainContractsState *m_state;
    ChartPeriodCommand *m_periodCommand;
    MarketMonitorPeriods *m_periods;
    MarketFavorites *m_favorites;
    QHBoxLayout *m_titleRow = nullptr;
    ContractPeriodButtons m_periodButtons;
    MainContractsSidebar *m_sidebar;
    QStackedLayout *m_chartSide;
    QLabel *m_placeholder;
    SelectedContractPanel m_panel;
};
