/*
 * Lays out the main-contract window as a title row above the sidebar and a stack that holds the
 * placeholder and the chart panel. A change of selection in the state or of entries in the
 * directory leads to showSelection(), which lets the panel holder decide on a panel and then
 * brings it or the placeholder to the front. Period choices travel through the shared command: the
 * buttons and the panel both hold it, and this window writes each request to the market store for
 * the whole directory. Show and hide events tell the state when the window comes and goes.
 */
#include "views/contracts/ui/MainContractsWindow.h"

#include "market/theme/Palette.h"
#include "stores/contracts/MainContractsStore.h"
#include "stores/market/MarketStore.h"
#include "views/charts/ChartPeriodCommand.h"
#include "views/charts/MarketMonitorPeriods.h"
#include "views/contracts/MainContractsState.h"
#include "views/contracts/ui/MainContractsSidebar.h"
#include "views/instrument/MarketFavorites.h"
#include "views/panel/ui/ComparisonPanel.h"
#include "views/theme/TerminalTypography.h"
#include "views/theme/ui/DarkSheet.h"
#include "views/theme/ui/PlainLabel.h"
#include "views/theme/ui/TerminalDivider.h"
#include "views/updates/ui/NewVersionButton.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QShowEvent>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

// The panel, the period buttons and followPeriodCommand() must all use this one key, or a choice
// stored by one would not be found by the others.
const QString group = QStringLiteral("main-contracts");

} // namespace

MainContractsWindow::MainContractsWindow(MarketStore &store, MainContractsStore &directory,
                                         AppEnvironment environment, MarketServices services, QWidget *parent)
    : QWidget(parent),
      m_store(store),
      m_directory(directory),
      m_environment(std::move(environment)),
      m_services(std::move(services)),
      m_state(new MainContractsState(store, directory, m_services.clock, this)),
      m_periodCommand(new ChartPeriodCommand(this)),
      m_periods(new MarketMonitorPeriods(store, this)),
      m_favorites(new MarketFavorites(store, this)),
      m_periodButtons(*m_periods, *m_periodCommand),
      m_sidebar(new MainContractsSidebar(*m_state, *m_favorites, m_environment.openWindow)),
      m_chartSide(new QStackedLayout),
      m_placeholder(plainLabel(QStringLiteral("选择主力合约查看走势"), TerminalTypography::body(), Palette::muted())),
      m_panel([this](const Instrument &contract) {
          // Runs only when a panel is needed, so it reads the members; the constructor's
          // `environment` and `services` have been moved from by then.
          return new ComparisonPanel(m_store, m_environment.catalog(), m_directory, contract, {.groupID = group},
                                     *m_periodCommand, m_environment.openWindow, m_services);
      })
{
    setUpDarkSheet(*this, {.font = std::nullopt});

    m_placeholder->setAlignment(Qt::AlignCenter);
    // The first widget added to a stacked layout becomes its current one, so the placeholder shows
    // without a call to showSelection() here.
    m_chartSide->addWidget(m_placeholder);
    auto *body = new QHBoxLayout;
    body->setSpacing(0);
    body->addWidget(m_sidebar);
    body->addWidget(new TerminalDivider(true));
    // Only the chart side has a stretch factor, so it takes the width left over by the sidebar and
    // the divider.
    body->addLayout(m_chartSide, 1);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Sets m_titleRow, which showPeriodButtons() dereferences, so it has to run before the
    // connections below can deliver a signal.
    column->addWidget(titleRow());
    column->addWidget(new TerminalDivider);
    column->addLayout(body, 1);

    connect(m_state, &MainContractsState::selectedChanged, this, &MainContractsWindow::showSelection);
    // New entries change the set of contracts the buttons speak for, and may also change the entry
    // behind the current selection.
    connect(&directory, &MainContractsStore::entriesChanged, this, [this] {
        showPeriodButtons();
        showSelection();
    });
    connect(m_periodCommand, &ChartPeriodCommand::requestChanged, this, &MainContractsWindow::followPeriodCommand);
}

MainContractsWindow::~MainContractsWindow() = default;

QWidget *MainContractsWindow::titleRow()
{
    auto *title = new QWidget;
    title->setFixedHeight(42);
    m_titleRow = new QHBoxLayout(title);
    m_titleRow->setContentsMargins(10, 0, 10, 0);
    m_titleRow->setSpacing(12);
    m_titleRow->addWidget(plainLabel(QStringLiteral("期货主力"), TerminalTypography::system(13, QFont::DemiBold)));
    if (m_environment.updates)
        m_titleRow->addWidget(new NewVersionButton(*m_environment.updates));
    m_titleRow->addStretch();
    // Needs m_titleRow, assigned above; the first buttons come from the entries the directory
    // holds already.
    showPeriodButtons();
    return title;
}

// The buttons judge and set the choice of every main contract the directory holds now.
void MainContractsWindow::showPeriodButtons()
{
    m_periodButtons.show(*m_titleRow, group, m_directory.entries());
}

void MainContractsWindow::showSelection()
{
    // A null panel means nothing is selected. The cast gives both branches a common type, as
    // neither ComparisonPanel nor QLabel pointers convert to the other.
    ComparisonPanel *panel = m_panel.show(m_state->selectedEntry(), *m_chartSide);
    m_chartSide->setCurrentWidget(panel ? static_cast<QWidget *>(panel) : m_placeholder);
}

// The panel applies the request to its own chart; every main contract, listed or not, opens
// with that choice later.
void MainContractsWindow::followPeriodCommand()
{
    // The request may be empty, and then the stored choices stay as they are.
    const auto &request = m_periodCommand->request();
    if (request)
        m_store.setMonitorPeriods(group, CatalogEntry::instrumentsOf(m_directory.entries()), request->period,
                                  request->intraday);
}

void MainContractsWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A window coming back from the task bar was never gone.
    if (!event->spontaneous())
        m_state->shown();
}

void MainContractsWindow::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Minimising sends a spontaneous hide event, so the state hears of leaving only when the
    // application itself hides the window.
    if (!event->spontaneous())
        m_state->left();
}
