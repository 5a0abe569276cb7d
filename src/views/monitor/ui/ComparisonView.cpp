/*
 * Owns the window state and the context that the monitor's content refers to, and shows one of two
 * contents by mode. The constructor builds the first content; each later compactChanged replaces
 * it through showMode(). The state is started, and the window's mode object made, only on the
 * first show, when the view has its window.
 */
#include "views/monitor/ui/ComparisonView.h"

#include "stores/market/MarketStore.h"
#include "views/monitor/ui/CompactMonitorView.h"
#include "views/monitor/ui/MonitorFullView.h"
#include "views/monitor/ui/MonitorWindowMode.h"
#include "views/monitor/ui/MonitorToolbar.h"
#include "views/theme/ui/RetireWidget.h"

#include <QShowEvent>
#include <QVBoxLayout>

ComparisonView::ComparisonView(MarketStore &store, SettingsStore &settings, const AppEnvironment &environment,
                               MarketServices services, QWidget *parent)
    : QWidget(parent),
      m_store(store),
      m_settings(settings),
      m_environment(environment),
      m_context{store, environment.catalog(), *environment.mainContracts, environment.openWindow, services},
      m_state(store, settings, services.clock),
      m_periods(store)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    connect(&m_state, &MonitorWindowState::compactChanged, this, &ComparisonView::showMode);
    showMode();
}

// QWidget's own destructor would delete the children only after this class's members are gone.
// Taking direct children is enough, as each deletes its own descendants.
ComparisonView::~ComparisonView()
{
    // The panels and tiles, retired ones too, go before the state they work with.
    qDeleteAll(findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
}

MonitorFullView *ComparisonView::fullView() const
{
    return m_full;
}

CompactMonitorView *ComparisonView::compactView() const
{
    return m_compact;
}

void ComparisonView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Show events come again after each hiding; m_mode marks that the set-up below is done.
    if (m_mode)
        return;
    m_state.start();
    // The count is asked through a function, so it is that of the moment of asking and not of the
    // first show.
    m_mode = new MonitorWindowMode(*window(), *this, m_state, m_settings,
                                   [this] { return int(m_state.shownInstruments().size()); }, this);
}

// Each mode has its own content, made anew whenever the mode changes.
void ComparisonView::showMode()
{
    // At most one of the two is there, and neither on the constructor's call.
    retireWidget(m_full);
    retireWidget(m_compact);
    QWidget *content = nullptr;
    if (m_state.compact())
        content = m_compact = new CompactMonitorView(m_context, m_state);
    else
        content = m_full = new MonitorFullView(
            m_context, m_state,
            new MonitorToolbar(m_store, m_state.periodCommand(), m_state.compactBinding(), m_state.onlyOpenBinding(),
                               m_environment.openWindow, *m_environment.updates, m_periods));
    // The content is made without a parent; adding it to the layout makes it a child of this view,
    // which the destructor relies on.
    layout()->addWidget(content);
}
