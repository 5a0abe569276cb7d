/*
 * Builds the two kinds of compact entry: a tile with a quote block and a small chart, and a row
 * with the quote block alone. A tile owns its chart store, which is fed by the reload loop and by
 * live quotes. Store signals take one of two paths: those that change what is drawn go through
 * ShownRefresh to followQuote and refresh, and those that change what is loaded go to
 * followLoopKey. Show and hide events drive m_shown in both kinds.
 */
#include "views/monitor/ui/CompactMonitorTile.h"

#include "market/theme/Palette.h"
#include "stores/market/MarketStore.h"
#include "stores/monitor/ComparisonChartStore.h"
#include "views/monitor/CompactMonitorLayout.h"
#include "views/monitor/CompactTileTexts.h"
#include "views/monitor/ui/CompactMiniPlots.h"
#include "views/monitor/ui/CompactQuoteBlock.h"
#include "views/panel/ComparisonReloadLoop.h"
#include "views/theme/LiteralText.h"
#include "views/theme/TerminalTypography.h"
#include "views/theme/ui/PlainLabel.h"
#include "views/theme/ui/ShownRefresh.h"
#include "views/theme/ui/WindowRecreation.h"

#include <QHideEvent>
#include <QLabel>
#include <QPainter>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

constexpr int markSize = 5;
constexpr int markInset = 5;

// The orange dot that refresh shows or hides and gives a tooltip. Its fixed size lets resizeEvent
// place it by arithmetic alone.
class StatusDot final : public QWidget
{
public:
    explicit StatusDot(QWidget *parent) : QWidget(parent) { setFixedSize(markSize, markSize); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Palette::orange());
        painter.drawEllipse(rect());
    }
};

// Sets only the day or minute choice and leaves the rest of the preference at its defaults.
MonitorChartPreference dayChart(bool intraday)
{
    MonitorChartPreference preference;
    preference.intraday = intraday;
    return preference;
}

} // namespace

CompactMonitorTile::CompactMonitorTile(const MonitorContext &context, const Instrument &instrument, bool intraday,
                                       QWidget *parent)
    : QWidget(parent),
      m_context(context),
      m_instrument(instrument),
      m_intraday(intraday),
      m_chart(std::make_unique<ComparisonChartStore>(instrument, dayChart(intraday), context.services)),
      m_block(new CompactQuoteBlock(context, instrument, true)),
      m_intradayPlot(new CompactIntradayPlot(instrument)),
      m_candlePlot(new CompactCandlePlot),
      m_placeholder(plainLabel({}, TerminalTypography::caption(), Palette::muted())),
      m_mark(new StatusDot(this))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(4);
    column->addWidget(m_block);
    m_placeholder->setAlignment(Qt::AlignCenter);
    // Adding them to the layout gives the plots and the placeholder the tile as parent. They share
    // one stretch factor, and as refresh leaves one of them visible, that one takes all the height
    // under the quote block. The dot is left out of the layout because it floats over the corner.
    for (QWidget *chart : {static_cast<QWidget *>(m_intradayPlot), static_cast<QWidget *>(m_candlePlot),
                           static_cast<QWidget *>(m_placeholder)})
        column->addWidget(chart, 1);

    // The chart takes the new quote before the tile redraws with it. A tile out of view does
    // neither: it catches up when it shows again.
    auto *shownRefresh = new ShownRefresh(*this, [this] {
        followQuote();
        refresh();
    });
    MarketStore &store = context.store;
    for (const auto signal :
         {&MarketStore::quotesChanged, &MarketStore::failedSymbolsChanged, &MarketStore::errorChanged,
          &MarketStore::changeBasisChanged, &MarketStore::changeReferencesChanged, &MarketStore::overseasCacheChanged,
          &MarketStore::overseasDayChanged})
        connect(&store, signal, shownRefresh, &ShownRefresh::request);
    // Connected to the tile directly and not through the refresh, since these change the loop's
    // key; what the loop then loads comes back through the chart's signals below.
    for (const auto signal : {&MarketStore::monitorRefreshChanged, &MarketStore::connectionGenerationChanged,
                              &MarketStore::stockAdjustmentModeChanged})
        connect(&store, signal, this, &CompactMonitorTile::followLoopKey);
    // The chart's own changes use the same refresh as the store's. followQuote then finds the
    // quote already applied and returns, so applying a quote does not set off another round.
    for (const auto signal : {&ComparisonChartStore::candlesChanged, &ComparisonChartStore::intradayChanged,
                              &ComparisonChartStore::errorChanged, &ComparisonChartStore::intradayModeChanged})
        connect(m_chart.get(), signal, shownRefresh, &ShownRefresh::request);
    // Settles which of the chart widgets is visible before any signal arrives.
    refresh();
}

// Defined here, where ComparisonChartStore is a complete type, as deleting it through a unique_ptr
// requires.
CompactMonitorTile::~CompactMonitorTile() = default;

void CompactMonitorTile::setIntraday(bool intraday)
{
    // Set before the key is built, because the key includes it. The chart itself switches later,
    // in the callback given to m_shown.
    m_intraday = intraday;
    followLoopKey();
}

void CompactMonitorTile::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The order of the operands matters: m_shown hears of the event only if WindowRecreation
    // accepts it, and the key is followed only if show returns true.
    if (WindowRecreation::seen(*this, *event) && m_shown.show())
        followLoopKey();
}

void CompactMonitorTile::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (WindowRecreation::seen(*this, *event))
        m_shown.hide();
}

void CompactMonitorTile::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_block->setNameWidth(width());
    // Keeps the dot 5 from the top and right edges: in a tile 150 wide its x is 150 - 5 - 5 = 140.
    m_mark->move(width() - markInset - markSize, markInset);
    // The dot overlaps the tile's other children, so it has to be on top to be seen.
    m_mark->raise();
}

void CompactMonitorTile::followQuote()
{
    const auto quote = m_context.store.quoteOf(m_instrument.symbol);
    // Many signals lead here without a new quote, such as a changed error or failed symbol. The
    // comparison keeps the same quote from being applied to the chart twice.
    if (m_appliedQuote == quote)
        return;
    m_appliedQuote = quote;
    m_chart->apply(quote);
}

void CompactMonitorTile::refresh()
{
    const MarketStore &store = m_context.store;
    const ComparisonChartStore &chart = *m_chart;
    // Asks the chart and not m_intraday, which can be ahead of it until the loop's callback has
    // run. The data and the choice of plot therefore belong to the same mode.
    const bool intraday = chart.intradayMode();
    const bool drawsIntraday = intraday && chart.intraday().has_value();
    const bool drawsCandles = !intraday && !chart.candles().isEmpty();
    // The plot gets its data before it is made visible, so it does not appear with the previous
    // content.
    if (drawsIntraday)
        m_intradayPlot->setInputs(*chart.intraday(),
                                  store.referencePrice(store.quoteOf(m_instrument.symbol), std::nullopt));
    if (drawsCandles)
        m_candlePlot->setCandles(chart.candles());
    m_intradayPlot->setVisible(drawsIntraday);
    m_candlePlot->setVisible(drawsCandles);
    // The two conditions exclude each other, so exactly one of the three widgets is visible.
    // Minute mode without a series shows the placeholder even if day candles are present.
    m_placeholder->setVisible(!drawsIntraday && !drawsCandles);
    m_placeholder->setText(CompactTileTexts::chartPlaceholder(chart.error()));

    // Three sources feed the dot: the chart's error, this symbol's failed quote and the store's
    // general error.
    const auto mark = CompactTileTexts::statusMark(chart.error(), store.failedSymbols().contains(m_instrument.symbol),
                                                   store.error());
    m_mark->setVisible(mark.visible);
    m_mark->setToolTip(literalToolTip(mark.toolTip));
}

void CompactMonitorTile::followLoopKey()
{
    const MarketStore &store = m_context.store;
    // Holds what a load depends on, so each setting that should start the loop anew has to be part
    // of this key.
    const QString key = CompactTileTexts::taskKey(m_intraday, store.connectionGeneration(), store.monitorRefresh(),
                                                  m_instrument, store.stockAdjustmentMode());
    m_shown.follow(key, [this](CancelToken token) {
        // The chart takes the tile's kind as its loop starts; a day or minute chart starts over.
        m_chart->setIntradayMode(m_intraday);
        // The mode is set above before the loop runs, so its first load is of the right kind. The
        // token is handed over to the loop, and the returned value is dropped on purpose.
        static_cast<void>(ComparisonReloadLoop::run(m_context.store, *m_chart, m_context.services, std::move(token)));
    });
}

// The row without a chart. It has no chart store or reload loop; m_shown gets the store and the
// instrument directly and needs only show and hide.
CompactMonitorQuoteOnlyRow::CompactMonitorQuoteOnlyRow(const MonitorContext &context, const Instrument &instrument,
                                                       QWidget *parent)
    : QWidget(parent),
      m_shown(context.store, instrument),
      m_block(new CompactQuoteBlock(context, instrument, false))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(10, 4, 10, 0);
    column->setSpacing(0);
    column->addWidget(m_block);
    // Takes up the spare height, so the block stays at the top of the fixed-height row.
    column->addStretch();
    // MonitorWindowFrames::compact multiplies its rows by the same constant, so changing it
    // resizes the rows and the window together.
    setFixedHeight(CompactMonitorLayout::quoteRowHeight);
}

void CompactMonitorQuoteOnlyRow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (WindowRecreation::seen(*this, *event))
        m_shown.show();
}

void CompactMonitorQuoteOnlyRow::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (WindowRecreation::seen(*this, *event))
        m_shown.hide();
}

void CompactMonitorQuoteOnlyRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The block is given the full row width, margins included, just as in the tile.
    m_block->setNameWidth(width());
}
