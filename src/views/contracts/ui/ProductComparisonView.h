#pragma once

#include "stores/market/MarketServices.h"
#include "views/contracts/ui/ContractPeriodButtons.h"
#include "views/contracts/ui/SelectedContractPanel.h"
#include "views/window/AppEnvironment.h"

#include <QWidget>

class AllChartPeriodsButtons;
class CatalogStore;
class ChartPeriodCommand;
class ComparisonPanel;
class MarketFavorites;
class MarketMonitorPeriods;
class MarketStore;
class ProductComparisonState;
class ProductQuoteTable;
class QHBoxLayout;
class QLabel;
class QProgressBar;
class QSplitter;
class QStackedLayout;
class QVBoxLayout;
class TerminalButton;

// The content of the window "product-contracts": every unexpired month contract of the
// product the market store names, in a quote table beside the chart panel of the selected
// one, with stepping, reloading and one period for all of them. Each opening makes it anew;
// it follows the store's product while open, and minimising is no leaving.
class ProductComparisonView : public QWidget
{
    Q_OBJECT

public:
    // The stores and what `environment` names must outlive the view. `services` gives the
    // chart panel its loads and clocks; its wall clock also decides which months have passed.
    ProductComparisonView(MarketStore &store, CatalogStore &catalog, AppEnvironment environment,
                          MarketServices services = {}, QWidget *parent = nullptr);
    ~ProductComparisonView() override;

    ProductComparisonState &state() const { return *m_state; }
    ChartPeriodCommand &periodCommand() const { return *m_periodCommand; }
    QLabel *title() const { return m_title; }
    QLabel *count() const { return m_count; }
    AllChartPeriodsButtons *periodButtons() const { return m_periodButtons.buttons(); }
    QLabel *basis() const { return m_basis; }
    TerminalButton *previousButton() const { return m_previous; }
    TerminalButton *nextButton() const { return m_next; }
    QLabel *refreshStatus() const { return m_refreshStatus; }
    // The empty content: the spinner, its line and "重新加载目录".
    QWidget *emptyState() const { return m_empty; }
    QProgressBar *spinner() const { return m_spinner; }
    QLabel *emptyText() const { return m_emptyText; }
    TerminalButton *reloadButton() const { return m_reload; }
    QSplitter *splitter() const { return m_splitter; }
    ProductQuoteTable *table() const { return m_table; }
    // The selected row's panel; none while no row is selected.
    ComparisonPanel *panel() const { return m_panel.panel(); }
    QLabel *status() const { return m_status; }
    QLabel *changeNote() const { return m_changeNote; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QWidget *header();
    QWidget *contractBar();
    QWidget *content();
    QWidget *footer();
    void showProduct();
    void showRows();
    void showPeriodButtons();
    void showSelection();
    void showStatus();

    MarketStore &m_store;
    CatalogStore &m_catalog;
    AppEnvironment m_environment;
    MarketServices m_services;
    ProductComparisonState *m_state;
    ChartPeriodCommand *m_periodCommand;
    MarketMonitorPeriods *m_periods;
    MarketFavorites *m_favorites;
    QHBoxLayout *m_headerRow = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_count = nullptr;
    ContractPeriodButtons m_periodButtons;
    QLabel *m_basis = nullptr;
    TerminalButton *m_previous = nullptr;
    TerminalButton *m_next = nullptr;
    QLabel *m_refreshStatus = nullptr;
    QStackedLayout *m_content = nullptr;
    QWidget *m_empty = nullptr;
    QProgressBar *m_spinner = nullptr;
    QLabel *m_emptyText = nullptr;
    TerminalButton *m_reload = nullptr;
    QSplitter *m_splitter = nullptr;
    ProductQuoteTable *m_table = nullptr;
    QVBoxLayout *m_chartSide = nullptr;
    SelectedContractPanel m_panel;
    QLabel *m_status = nullptr;
    QLabel *m_changeNote = nullptr;
};
