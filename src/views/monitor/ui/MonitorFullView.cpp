/*
 * Stacks a given toolbar, an area that shows either a grid of ComparisonPanels or a prompt with a
 * button, and a footer line. The grid gets three functions from the constructor: one makes a
 * panel, one turns the area into columns and a row height, one picks the dividers. Signals of the
 * window state and the store then run showInstruments(), showEmptyTexts(), followLayout() and
 * showFooter(), which read the current values afresh instead of taking them from the signal.
 */
#include "views/monitor/ui/MonitorFullView.h"

#include "market/theme/Palette.h"
#include "stores/market/MarketStore.h"
#include "views/monitor/MonitorGrid.h"
#include "views/monitor/MonitorWindowState.h"
#include "views/monitor/ui/LazyGrid.h"
#include "views/panel/ui/ComparisonPanel.h"
#include "views/theme/TerminalTypography.h"
#include "views/theme/ui/PlainLabel.h"
#include "views/theme/ui/TerminalButton.h"
#include "views/theme/ui/TerminalDivider.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

MonitorFullView::MonitorFullView(const MonitorContext &context, MonitorWindowState &state, QWidget *toolbar,
                                 QWidget *parent)
    : QWidget(parent),
      m_context(context),
      m_state(state),
      m_gridGroup(context.store.monitorGroupID()),
      m_area(new QStackedLayout),
      m_empty(new QWidget),
      m_emptyTitle(plainLabel({}, TerminalTypography::system(17, QFont::DemiBold))),
      m_emptyButtonLabel(plainLabel({}, TerminalTypography::body(), Palette::accent())),
      m_groupName(plainLabel({}, TerminalTypography::system(10), Palette::muted())),
      m_status(plainLabel({}, TerminalTypography::system(10), Palette::muted()))
{
    MarketStore &store = context.store;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(toolbar);
    column->addWidget(new TerminalDivider);

    auto *emptyColumn = new QVBoxLayout(m_empty);
    emptyColumn->setSpacing(16);
    emptyColumn->addStretch();
    emptyColumn->addWidget(m_emptyTitle, 0, Qt::AlignHCenter);
    m_emptyButtonLabel->setContentsMargins(8, 4, 8, 4);
    m_emptyButton = new TerminalButton(m_emptyButtonLabel);
    connect(m_emptyButton, &QAbstractButton::clicked, this, &MonitorFullView::emptyAction);
    emptyColumn->addWidget(m_emptyButton, 0, Qt::AlignHCenter);
    emptyColumn->addStretch();

    m_grid = new LazyGrid(
        [this](const Instrument &instrument, int) -> QWidget * {
            MarketStore &market = m_context.store;
            ComparisonPanel::Options options;
            options.groupID = market.monitorGroupID();
            options.showProductComparison = true;
            // Read when the panel is made: one that first comes into view after a change of
            // columns starts with the current count. Panels made earlier get it through
            // followLayout().
            options.defaultCandleCount = int(market.monitorCandleCount(market.monitorColumns()));
            options.layoutKey = market.monitorColumns();
            options.compactQuoteAtTop = true;
            return new ComparisonPanel(market, m_context.catalog, m_context.mainContracts, instrument, options,
                                       m_state.periodCommand(), m_context.openWindow, m_context.services);
        },
        [this](QSize area) {
            // Counts the state's instruments, not the grid's own list, so the state must already
            // hold the new list when the grid lays out.
            const auto grid = MonitorGrid::layout(area, int(m_state.shownInstruments().size()),
                                                  m_context.store.monitorColumns());
            // A row height is given each time, so LazyGrid's square rows don't apply here.
            return LazyGrid::Shape{grid.columns, int(grid.panelHeight)};
        },
        [](int index, int columns) {
            // Trailing and bottom stay off, so that a border between two cells is drawn by one of
            // them only.
            LazyGrid::Dividers dividers;
            dividers.leading = MonitorGrid::leadingDivider(index, columns);
            dividers.top = MonitorGrid::topDivider(index, columns);
            return dividers;
        });
    m_area->addWidget(m_empty);
    m_area->addWidget(m_grid);
    column->addLayout(m_area, 1);

    auto *footer = new QWidget;
    footer->setFixedHeight(25);
    auto *footerColumn = new QVBoxLayout(footer);
    footerColumn->setContentsMargins(0, 0, 0, 0);
    footerColumn->setSpacing(0);
    footerColumn->addWidget(new TerminalDivider);
    auto *footerRow = new QHBoxLayout;
    footerRow->setContentsMargins(12, 0, 12, 0);
    footerRow->addWidget(m_groupName);
    footerRow->addStretch();
    footerRow->addWidget(m_status);
    footerColumn->addLayout(footerRow, 1);
    column->addWidget(footer);

    connect(&state, &MonitorWindowState::shownInstrumentsChanged, this, &MonitorFullView::showInstruments);
    connect(&state, &MonitorWindowState::onlyOpenChanged, this, &MonitorFullView::showEmptyTexts);
    // The braced list needs pointers of one type, so a signal with other parameters would need a
    // connect() of its own.
    for (const auto signal : {&MarketStore::monitorColumnsChanged, &MarketStore::monitorCandleCountsChanged})
        connect(&store, signal, this, &MonitorFullView::followLayout);
    for (const auto signal :
         {&MarketStore::monitorGroupIDChanged, &MarketStore::groupsChanged, &MarketStore::errorChanged})
        connect(&store, signal, this, &MonitorFullView::showFooter);
    showEmptyTexts();
    // m_gridGroup was set to the monitored group in the initialisers, so this first call finds no
    // change of group and clears nothing.
    showInstruments();
    showFooter();
}

ComparisonPanel *MonitorFullView::panel(const QString &symbol) const
{
    // The cast is unchecked and holds because the grid's factory makes nothing but
    // ComparisonPanels. A null cell stays null.
    return static_cast<ComparisonPanel *>(m_grid->cell(symbol));
}

// Each time the full view shows, also when the window leaves compact mode.
void MonitorFullView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Runs at each show event, with no matching stop in this class.
    m_context.store.startPolling();
}

void MonitorFullView::showEmptyTexts()
{
    // The same flag steers emptyAction(), so the button does what its label says: lift the filter,
    // or open the group window.
    const bool onlyOpen = m_state.onlyOpen();
    m_emptyTitle->setText(onlyOpen ? QStringLiteral("当前分组暂无夜盘品种") : QStringLiteral("当前分组暂无品种"));
    m_emptyButtonLabel->setText(onlyOpen ? QStringLiteral("显示全部品种") : QStringLiteral("选择组内品种"));
}

// Another monitored group means new panels, even for the symbols both groups show.
void MonitorFullView::showInstruments()
{
    const QList<Instrument> shown = m_state.shownInstruments();
    // setInstruments() alone would keep the panels of symbols found in both groups, and those were
    // made with the old groupID in their options.
    if (m_gridGroup != m_context.store.monitorGroupID()) {
        m_gridGroup = m_context.store.monitorGroupID();
        m_grid->clear();
    }
    m_grid->setInstruments(shown);
    // An empty list brings up the prompt in place of the grid. The cast gives both arms of the
    // conditional one type.
    m_area->setCurrentWidget(shown.isEmpty() ? m_empty : static_cast<QWidget *>(m_grid));
}

// A new layout choice: the grid again, and every panel's candle chart anew at its count.
void MonitorFullView::followLayout()
{
    const MarketStore &store = m_context.store;
    const int columns = store.monitorColumns();
    // cells() holds only the panels made so far; the others read the count in the factory. The
    // column number goes along as the layout key, as it does in the options there.
    for (QWidget *cell : m_grid->cells())
        static_cast<ComparisonPanel *>(cell)->setCandleLayout(columns, int(store.monitorCandleCount(columns)));
    // The column count is not passed on: the grid's layout function reads it from the store again.
    m_grid->relayout();
}

void MonitorFullView::showFooter()
{
    const MarketStore &store = m_context.store;
    m_groupName->setText(store.groupName(store.monitorGroupID()));
    // The fixed text comes back once the store has no error, since errorChanged also leads here.
    m_status->setText(store.error().value_or(QStringLiteral("Orvel财经 · 以行情时间为准")));
}

void MonitorFullView::emptyAction()
{
    // Nothing in the view is changed here: it follows through the state's signals connected in the
    // constructor.
    if (m_state.onlyOpen()) {
        m_state.setOnlyOpen(false);
        return;
    }
    MarketStore &store = m_context.store;
    // Without a monitored group the editing group stays as it was, and the window is opened all
    // the same.
    if (!store.monitorGroupID().isEmpty())
        store.setEditingGroupID(store.monitorGroupID());
    m_context.openWindow(QStringLiteral("groups"));
}
