/*
 * Stacks a fixed band over either a grid or a centred text and swaps the two as the window state
 * changes. showContent() decides which is there and hands the grid its instruments, while the
 * grid's factory makes the cells. A grid serves one kind of cell for its whole life, so switching
 * charts on or off replaces it, whereas a new list or chart kind is passed to the existing one.
 * The toolbar and close control are placed by hand inside the band, outside the column layout.
 */
#include "views/monitor/ui/CompactMonitorView.h"

#include "market/theme/Palette.h"
#include "views/monitor/CompactMonitorLayout.h"
#include "views/monitor/CompactMonitorTexts.h"
#include "views/monitor/MonitorWindowState.h"
#include "views/monitor/ui/CompactMonitorTile.h"
#include "views/monitor/ui/CompactMonitorToolbar.h"
#include "views/monitor/ui/CompactTinyControl.h"
#include "views/monitor/ui/FramelessResizeEdges.h"
#include "views/monitor/ui/LazyGrid.h"
#include "views/theme/Opacity.h"
#include "views/theme/TerminalTypography.h"
#include "views/theme/ui/CompactMonitorButton.h"
#include "views/theme/ui/PlainLabel.h"
#include "views/theme/ui/RetireWidget.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QWindow>

namespace {

constexpr double dividerOpacity = 0.4;

// Index 0 and 2 get a trailing line, index 1 and 3 do not. The parity test relies on both layouts
// in showContent() having two columns.
LazyGrid::Dividers tileDividers(int index, int)
{
    LazyGrid::Dividers dividers;
    dividers.bottom = true;
    // The left column's, the last tile alone in its row too.
    dividers.trailing = index % 2 == 0;
    dividers.opacity = dividerOpacity;
    return dividers;
}

} // namespace

// The band is declared before the toolbar in the class, so it already exists when the toolbar
// takes it as parent.
CompactMonitorView::CompactMonitorView(const MonitorContext &context, MonitorWindowState &state, QWidget *parent)
    : QWidget(parent),
      m_context(context),
      m_state(state),
      m_band(new QWidget(this)),
      m_toolbar(new CompactMonitorToolbar(context.store, state, m_band)),
      m_column(new QVBoxLayout(this)),
      m_empty(plainLabel({}, TerminalTypography::caption(), Palette::muted()))
{
    using namespace CompactMonitorLayout;
    m_band->setFixedHeight(toolbarHeight);
    auto *closeFace = new CompactTinyControl(Symbol::xmark, {});
    m_close = new CompactMonitorButton(closeFace, m_band);
    m_close->setToolTip(QStringLiteral("关闭"));
    m_close->setAccessibleName(QStringLiteral("关闭"));
    // The band has no layout, so the control is centred by arithmetic: a 22-high face in the
    // 30-high band sits at y = 4.
    m_close->move(8, (toolbarHeight - closeFace->height()) / 2);
    connect(m_close, &QAbstractButton::clicked, this, [this] { window()->close(); });
    // Presses on the band's free part reach the view, which moves the window.
    m_band->setAttribute(Qt::WA_TransparentForMouseEvents, false);

    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_column->addWidget(m_band);
    m_empty->setAlignment(Qt::AlignCenter);
    // The text and the grid have the same stretch; the text is visible just when there is no grid,
    // so whichever is there fills the room under the band.
    m_column->addWidget(m_empty, 1);

    connect(&state, &MonitorWindowState::shownInstrumentsChanged, this, &CompactMonitorView::showContent);
    connect(&state, &MonitorWindowState::showsChartsChanged, this, &CompactMonitorView::showContent);
    connect(&state, &MonitorWindowState::onlyOpenChanged, this, &CompactMonitorView::showEmptyText);
    connect(&state, &MonitorWindowState::intradayChanged, this, &CompactMonitorView::followIntraday);
    // Signals report later changes only, so the first text and content are set here.
    showEmptyText();
    showContent();
}

QColor CompactMonitorView::backdrop()
{
    // Each channel of the window colour keeps 0.35 of its value: 100 becomes 35.
    return over(faded(Qt::black, 0.65), Palette::bg());
}

void CompactMonitorView::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), backdrop());
}

void CompactMonitorView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The toolbar is held to the right edge, so its x has to be worked out again at each new
    // width.
    const int toolbar = CompactMonitorLayout::toolbarWidth(width());
    m_toolbar->setGeometry(width() - toolbar, 0, toolbar, CompactMonitorLayout::toolbarHeight);
}

// Only a left press with y below the band's height starts a move. The window system then carries
// the drag, so no move or release handling is needed here. The handle is null until the window has
// a native one.
void CompactMonitorView::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton || event->position().y() >= CompactMonitorLayout::toolbarHeight)
        return;
    if (QWindow *handle = window()->windowHandle())
        handle->startSystemMove();
}

// Keeps the grid while its kind still fits and just updates its list. With three instruments and
// charts switched off, m_gridCharts differs from the state, so the tile grid is retired and a row
// grid is made.
void CompactMonitorView::showContent()
{
    const QList<Instrument> instruments = m_state.shownInstruments();
    const bool charts = m_state.showsCharts();
    m_empty->setVisible(instruments.isEmpty());
    if (instruments.isEmpty() || (m_grid && m_gridCharts != charts)) {
        retireWidget(m_grid);
        // Cleared at once, so that the code below builds a new grid and followIntraday() doesn't
        // reach the retired one.
        m_grid = nullptr;
    }
    if (instruments.isEmpty())
        return;
    if (!m_grid) {
        m_gridCharts = charts;
        LazyGrid::Factory factory;
        LazyGrid::Layout layout;
        if (charts) {
            // The chart kind is read when a tile is made, not when the grid is, so a tile made
            // later starts in the kind chosen by then.
            factory = [this](const Instrument &instrument, int) -> QWidget * {
                return new CompactMonitorTile(m_context, instrument, m_state.intraday());
            };
            layout = [](QSize) { return LazyGrid::Shape{2, std::nullopt}; };
        } else {
            factory = [this](const Instrument &instrument, int) -> QWidget * {
                return new CompactMonitorQuoteOnlyRow(m_context, instrument);
            };
            layout = [](QSize) { return LazyGrid::Shape{2, CompactMonitorLayout::quoteRowHeight}; };
        }
        m_grid = new LazyGrid(factory, layout, tileDividers);
        // The scroll bar ends above the panel's bottom-right resize corner, which keeps it.
        auto *cornerRoom = new QWidget;
        cornerRoom->setFixedHeight(FramelessResizeEdges::corner);
        m_grid->addScrollBarWidget(cornerRoom, Qt::AlignBottom);
        m_column->addWidget(m_grid, 1);
    }
    // Reached with a new grid and a kept one alike.
    m_grid->setInstruments(instruments);
}

void CompactMonitorView::showEmptyText()
{
    m_empty->setText(CompactMonitorTexts::emptyText(m_state.onlyOpen()));
}

void CompactMonitorView::followIntraday()
{
    // The cast below is valid for tiles only; m_gridCharts tells that the cells are tiles and not
    // quote rows. Cells not made yet get the kind from the factory.
    if (!m_grid || !m_gridCharts)
        return;
    for (QWidget *cell : m_grid->cells())
        static_cast<CompactMonitorTile *>(cell)->setIntraday(m_state.intraday());
}
