/*
 * Builds the main window's frame and keeps two things in step with it: the right-hand pane, which
 * shows the detail or the empty state depending on whether the store has an instrument, and the
 * moving-average settings sheet, which follows a flag in the view state. Show and hide events that
 * come from the application itself start and stop the window's tasks; those from the window system
 * are ignored.
 */
#include "views/app/ui/MarketView.h"

#include "stores/market/MarketStore.h"
#include "views/app/MarketViewState.h"
#include "views/app/MarketViewTasks.h"
#include "views/app/ui/MarketEmptyState.h"
#include "views/charts/ui/MASettingsView.h"
#include "views/theme/ui/TerminalDivider.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QShowEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// An empty place for a row or column of its own; a width or height of 0 stretches.
QWidget *standIn(const QString &name, int width, int height, QWidget *parent)
{
    auto *widget = new QWidget(parent);
    widget->setObjectName(name);
    // Leaving a dimension unfixed hands it to the layout; the sidebar, for one, is 280 wide and as
    // tall as the content row.
    if (width > 0)
        widget->setFixedWidth(width);
    if (height > 0)
        widget->setFixedHeight(height);
    return widget;
}

} // namespace

MarketView::MarketView(MarketStore &store, SettingsStore &preferences, AppEnvironment environment, QWidget *parent)
    : QWidget(parent), m_store(store), m_environment(std::move(environment)),
      m_state(new MarketViewState(store, preferences, this)), m_tasks(new MarketViewTasks(*m_state, this))
{
    setAutoFillBackground(true);
    m_header = makeHeader();
    m_footer = makeFooter();
    m_sidebar = makeSidebar();
    m_strip = makeStrip();
    m_detail = makeDetail();
    // Reads the member, not the parameter, which was moved from in the initializer list.
    m_emptyState = new MarketEmptyState(m_environment.openWindow, this);

    m_right = new QStackedWidget(this);
    m_right->addWidget(m_detail);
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

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_header);
    layout->addWidget(new TerminalDivider(false, this));
    layout->addLayout(content, 1);
    layout->addWidget(m_footer);

    // The choice of pane is made again when the selection or one of these instrument lists
    // changes, since instrument() may then give a different answer.
    for (const auto changed : {&MarketStore::selectedChanged, &MarketStore::instrumentsChanged,
                               &MarketStore::browsingInstrumentsChanged, &MarketStore::productInstrumentsChanged})
        connect(&m_store, changed, this, &MarketView::showSelection);
    connect(m_state, &MarketViewState::showMASettingsChanged, this, &MarketView::followMASettings);
    // No signal has fired yet for the store's present state, so the first pane is chosen directly.
    showSelection();
}

MarketView::~MarketView() = default;

QWidget *MarketView::makeHeader()
{
    return standIn(QStringLiteral("MarketHeader"), 0, 36, this);
}

QWidget *MarketView::makeFooter()
{
    return standIn(QStringLiteral("MarketFooter"), 0, 24, this);
}

QWidget *MarketView::makeSidebar()
{
    return standIn(QStringLiteral("WatchListSidebar"), 280, 0, this);
}

QWidget *MarketView::makeStrip()
{
    return standIn(QStringLiteral("BenchmarkStrip"), 0, 56, this);
}

QWidget *MarketView::makeDetail()
{
    return standIn(QStringLiteral("QuoteDetailPane"), 0, 0, this);
}

void MarketView::showSelection()
{
    m_right->setCurrentWidget(m_store.instrument() ? m_detail : static_cast<QWidget *>(m_emptyState));
}

// The sheet is open exactly while the state asks for it; closing it clears the request.
void MarketView::followMASettings()
{
    if (!m_state->showMASettings()) {
        // Closing ends in `finished`, which sets the flag to false again; the setter sees no
        // change and the chain stops there.
        if (m_maSettings)
            m_maSettings->close();
        return;
    }
    // One sheet at a time: a repeated request leaves the open one as it is.
    if (m_maSettings)
        return;
    m_maSettings = new MASettingsView(m_store, this);
    m_maSettings->setAttribute(Qt::WA_DeleteOnClose);
    m_maSettings->setWindowModality(Qt::WindowModal);
    // `finished` comes for accepting and rejecting alike, so either way out clears the flag. The
    // lambda captures only the state, which is also the connection's context, so it cannot run
    // after the state is gone.
    connect(m_maSettings, &QDialog::finished, m_state, [state = m_state] { state->setShowMASettings(false); });
    m_maSettings->show();
}

void MarketView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A window coming back from the task bar was never gone.
    if (event->spontaneous())
        return;
    m_tasks->shown();
    // std::exchange returns the old value while setting the flag: false on the first real show,
    // which emits, and true on later ones. The tasks have been told before the signal goes out.
    if (!std::exchange(m_shownBefore, true))
        emit firstShown();
}

void MarketView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Minimizing sends a spontaneous hide, so the tasks keep running then, matching the test in
    // showEvent().
    if (!event->spontaneous())
        m_tasks->hidden();
}
