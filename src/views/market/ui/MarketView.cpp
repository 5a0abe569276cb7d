/*
 * Assembles the main window's content and ties its background work to whether the window is shown.
 * The constructor builds what can do without the catalog store; the first show adds the footer and
 * the detail pane, emits firstShown and then starts the tasks. Later shows and hides only notify
 * the tasks. The selected instrument decides which page of the right-hand stack is visible, and
 * the view state decides whether the settings sheet is open.
 */
#include "views/market/ui/MarketView.h"

#include "stores/market/MarketStore.h"
#include "views/instrument/MarketFavorites.h"
#include "views/market/MarketViewState.h"
#include "views/market/MarketViewTasks.h"
#include "views/market/ui/BenchmarkStrip.h"
#include "views/market/ui/MarketEmptyState.h"
#include "views/market/ui/MarketFooter.h"
#include "views/market/ui/MarketHeader.h"
#include "views/market/ui/QuoteDetailPane.h"
#include "views/market/ui/WatchListSidebar.h"
#include "views/charts/ui/MASettingsView.h"
#include "views/theme/ui/TerminalDivider.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QShowEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

// Members are initialised in the order the class declares them, so m_state exists before m_tasks
// takes a reference to it. The environment parameter is moved from, so the body must read
// m_environment instead.
MarketView::MarketView(MarketStore &store, SettingsStore &preferences, AppEnvironment environment, QWidget *parent)
    : QWidget(parent), m_store(store), m_preferences(preferences), m_environment(std::move(environment)),
      m_state(new MarketViewState(store, preferences, this)), m_tasks(new MarketViewTasks(*m_state, this)),
      m_favorites(new MarketFavorites(store, this))
{
    setAutoFillBackground(true);
    m_header = new MarketHeader(m_store, *m_environment.updates, m_environment.openWindow, this);
    m_header->setObjectName(QStringLiteral("MarketHeader"));
    m_sidebar = new WatchListSidebar(*m_state, m_environment.openWindow, this);
    m_strip = new BenchmarkStrip(*m_state, m_environment.openWindow, this);
    m_emptyState = new MarketEmptyState(m_environment.openWindow, this);

    m_right = new QStackedWidget(this);
    m_right->addWidget(m_emptyState);
    auto *rightColumn = new QVBoxLayout;
    rightColumn->setSpacing(0);
    rightColumn->addWidget(m_strip);
    rightColumn->addWidget(m_right, 1);

    auto *content = new QHBoxLayout;
    content->setSpacing(0);
    content->addWidget(m_sidebar);
    content->addWidget(new TerminalDivider(true, this));
    content->addLayout(rightColumn, 1);

    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_header);
    m_layout->addWidget(new TerminalDivider(false, this));
    m_layout->addLayout(content, 1);

    connect(&m_store, &MarketStore::selectedInstrumentChanged, this, &MarketView::showSelection);
    connect(m_state, &MarketViewState::showMASettingsChanged, this, &MarketView::followMASettings);
    showSelection();
}

MarketView::~MarketView() = default;

// The footer and the detail read the catalog store, which comes into being when the window
// first shows.
void MarketView::readCatalog()
{
    // Must run only once, since a second run would add another footer and detail pane;
    // m_shownBefore in showEvent sees to that.
    CatalogStore &catalog = m_environment.catalog();
    m_footer = new MarketFooter(m_store, catalog, *m_environment.mainContracts, m_preferences, this);
    m_footer->setObjectName(QStringLiteral("MarketFooter"));
    m_layout->addWidget(m_footer);
    m_detail = new QuoteDetailPane(*m_state, catalog, *m_environment.mainContracts, *m_favorites, m_environment.openWindow, this);
    m_right->addWidget(m_detail);
    // An instrument selected before the first show had no detail pane to appear in, so the page is
    // chosen again.
    showSelection();
}

void MarketView::showSelection()
{
    // Until readCatalog has run m_detail is null, and the empty state stays up even with an
    // instrument selected.
    m_right->setCurrentWidget(m_detail && m_store.instrument() ? m_detail : static_cast<QWidget *>(m_emptyState));
}

// The sheet is open exactly while the state asks for it; closing it clears the request.
void MarketView::followMASettings()
{
    if (!m_state->showMASettings()) {
        if (m_maSettings)
            m_maSettings->close();
        return;
    }
    if (m_maSettings)
        return;
    m_maSettings = new MASettingsView(m_store, this);
    // Closing deletes the sheet, after which the QPointer m_maSettings reads null and the next
    // request builds a new one.
    m_maSettings->setAttribute(Qt::WA_DeleteOnClose);
    // Has to precede show, as modality set on a visible window does not take effect until it is
    // hidden and shown again.
    m_maSettings->setWindowModality(Qt::WindowModal);
    // Covers the user dismissing the sheet, which would otherwise leave the state still asking for
    // it.
    connect(m_maSettings, &QDialog::finished, m_state, [state = m_state] { state->setShowMASettings(false); });
    m_maSettings->show();
}

void MarketView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A window coming back from the task bar was never gone.
    if (event->spontaneous())
        return;
    // The exchange returns the old flag while setting it: false on the first show, true on every
    // later one.
    if (!std::exchange(m_shownBefore, true)) {
        readCatalog();
        emit firstShown();
    }
    m_tasks->shown();
}

void MarketView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Minimising sends a spontaneous hide, which is skipped just as showEvent skips the matching
    // show, so the tasks see the two calls in pairs.
    if (!event->spontaneous())
        m_tasks->hidden();
}
