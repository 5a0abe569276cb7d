/*
 * Joins one instrument's chart store, the shared market store and the window's period command to
 * the widgets that show them. Quote, setting and chart data signals go through a ShownRefresh,
 * which hands the newest quote to the chart store and then redraws by refresh(). A change of
 * period or mode, from the toolbar or the command, ends in followChart(), which saves the choice,
 * redraws and has followLoopKey() check the reload loop. The toolbar and the chart view are
 * replaced when what they were built for changes and are kept otherwise; members beside each
 * remember that state.
 */
#include "views/panel/ui/ComparisonPanel.h"

#include "market/theme/Palette.h"
#include "stores/market/MarketStore.h"
#include "stores/monitor/ComparisonChartStore.h"
#include "views/charts/ChartPeriodCommand.h"
#include "views/charts/ui/CandleChart.h"
#include "views/charts/ui/ChartPlaceholder.h"
#include "views/charts/ui/ChartToolbarOptions.h"
#include "views/charts/ui/IntradayChart.h"
#include "views/charts/ui/MASettingsView.h"
#include "views/charts/ui/TerminalChartToolbar.h"
#include "views/instrument/MarketFavorites.h"
#include "views/panel/ComparisonPanelTexts.h"
#include "views/panel/ComparisonReloadLoop.h"
#include "views/panel/ui/CompactQuoteHeader.h"
#include "views/panel/ui/InstrumentActions.h"
#include "views/panel/ui/TopQuoteHeader.h"
#include "views/instrument/ui/RelatedInstrumentsStrip.h"
#include "views/theme/TerminalTypography.h"
#include "views/theme/ui/PlainLabel.h"
#include "views/theme/ui/RetireWidget.h"
#include "views/theme/ui/ShownRefresh.h"
#include "views/theme/ui/TerminalDivider.h"
#include "views/theme/ui/WindowRecreation.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QVBoxLayout>

// Member order counts in the initialisers: m_chart reads m_options and m_services, which are
// declared before it and have taken over the moved parameters. The chart store starts from the
// choice saved for this group and symbol.
ComparisonPanel::ComparisonPanel(MarketStore &store, CatalogStore &catalog, MainContractsStore &mainContracts,
                                 const Instrument &instrument, Options options, ChartPeriodCommand &periodCommand,
                                 std::function<void(const QString &)> openWindow, MarketServices services,
                                 QWidget *parent)
    : QWidget(parent),
      m_store(store),
      m_instrument(instrument),
      m_options(std::move(options)),
      m_periodCommand(periodCommand),
      m_openWindow(std::move(openWindow)),
      m_services(std::move(services)),
      m_favorites(new MarketFavorites(store, this)),
      m_chart(std::make_unique<ComparisonChartStore>(
          instrument, store.monitorPreference(m_options.groupID, instrument.symbol), m_services)),
      m_column(new QVBoxLayout(this)),
      m_error(plainLabel({}, TerminalTypography::system(10), Palette::orange())),
      m_failure(plainLabel(QStringLiteral("报价更新失败"), TerminalTypography::system(10), Palette::orange())),
      m_chartArea(new QVBoxLayout),
      m_footer(new QWidget),
      m_mode(plainLabel({}, TerminalTypography::system(10), Palette::muted())),
      m_time(plainLabel({}, TerminalTypography::monospaced(10), Palette::muted()))
{
    // Taken before any signal is connected, so the restored choice is the baseline and
    // followChart() saves only a departure from it.
    m_identity = m_chart->identity();
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);

    m_actions = new InstrumentActions({store, catalog, mainContracts, *m_favorites, m_openWindow}, instrument,
                                      m_options.showProductComparison);
    if (m_options.compactQuoteAtTop) {
        m_compactHeader = new CompactQuoteHeader(store, instrument, m_actions, m_openWindow);
        m_column->addWidget(m_compactHeader);
    } else {
        m_topHeader = new TopQuoteHeader(store, instrument, m_actions);
        m_column->addWidget(m_topHeader);
        m_column->addWidget(new RelatedInstrumentsStrip(store, instrument, true, false, m_openWindow));
        m_column->addWidget(new TerminalDivider);
    }
    // The toolbar goes here, rebuilt for each choice.
    m_error->setContentsMargins(10, 0, 10, 0);
    m_error->setWordWrap(true);
    m_column->addWidget(m_error);
    m_column->addWidget(m_failure);
    m_chartArea->setContentsMargins(6, 6, 6, 6);
    m_column->addLayout(m_chartArea, 1);

    auto *footerRow = new QHBoxLayout(m_footer);
    footerRow->setContentsMargins(12, 0, 12, 8);
    footerRow->setSpacing(4);
    footerRow->addWidget(m_mode);
    footerRow->addStretch();
    footerRow->addWidget(m_time);
    m_column->addWidget(m_footer);

    // The chart takes the new quote before the panel redraws with it. A panel out of view
    // does neither: it catches up when it shows again.
    auto *shownRefresh = new ShownRefresh(*this, [this] {
        followQuote();
        refresh();
    });
    // The braced list deduces one type, so only signals with the same signature can share it. They
    // go to shownRefresh and not straight to refresh().
    for (const auto signal :
         {&MarketStore::quotesChanged, &MarketStore::failedSymbolsChanged, &MarketStore::changeBasisChanged,
          &MarketStore::changeReferencesChanged, &MarketStore::overseasCacheChanged, &MarketStore::overseasDayChanged,
          &MarketStore::supplementalLimitsChanged, &MarketStore::instrumentLinksChanged,
          &MarketStore::instrumentsChanged, &MarketStore::browsingInstrumentsChanged,
          &MarketStore::productInstrumentsChanged, &MarketStore::benchmarkSymbolsChanged,
          &MarketStore::maSettingsChanged, &MarketStore::indicatorSettingsChanged,
          &MarketStore::stockAdjustmentModeChanged})
        connect(&store, signal, shownRefresh, &ShownRefresh::request);
    for (const auto signal : {&MarketStore::monitorRefreshChanged, &MarketStore::connectionGenerationChanged,
                              &MarketStore::stockAdjustmentModeChanged})
        connect(&store, signal, this, &ComparisonPanel::followLoopKey);

    ComparisonChartStore *chart = m_chart.get();
    for (const auto signal : {&ComparisonChartStore::periodChanged, &ComparisonChartStore::intradayModeChanged})
        connect(chart, signal, this, &ComparisonPanel::followChart);
    for (const auto signal : {&ComparisonChartStore::candlesChanged, &ComparisonChartStore::intradayChanged,
                              &ComparisonChartStore::loadingChanged, &ComparisonChartStore::errorChanged})
        connect(chart, signal, shownRefresh, &ShownRefresh::request);

    connect(&periodCommand, &ChartPeriodCommand::requestChanged, this, &ComparisonPanel::followPeriodCommand);
    refresh();
    // A request sent before the panel came counts for it too.
    followPeriodCommand();
}

// Defaulted here, where ComparisonChartStore.h is included: the unique_ptr in m_chart needs the
// full type to delete it.
ComparisonPanel::~ComparisonPanel() = default;

// For a candle chart the new values enter the key in showChartView(), which builds a new chart
// when the key differs; an intraday chart or a placeholder stays and is just updated. No loading
// is started here.
void ComparisonPanel::setCandleLayout(int layoutKey, int defaultCandleCount)
{
    m_options.layoutKey = layoutKey;
    m_options.defaultCandleCount = defaultCandleCount;
    showChartView();
}

void ComparisonPanel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // m_shown.show() is reached only when WindowRecreation::seen() returns true, and the loop key
    // is checked only when show() does too.
    if (WindowRecreation::seen(*this, *event) && m_shown.show())
        followLoopKey();
}

void ComparisonPanel::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (WindowRecreation::seen(*this, *event))
        m_shown.hide();
}

// Two setters make up one choice, and each can signal a change. m_choosing makes followChart()
// ignore those signals, so a half-made pair of period and mode is neither saved nor loaded; the
// explicit call at the end handles the finished pair, and runs even if nothing changed.
void ComparisonPanel::choose(Period period, bool intraday)
{
    {
        // The inner block ends the rollback before followChart() is called, which would return at
        // once with the flag still set.
        const QScopedValueRollback choosing(m_choosing, true);
        m_chart->setIntradayMode(intraday);
        m_chart->setPeriod(period);
    }
    followChart();
}

void ComparisonPanel::followPeriodCommand()
{
    const auto &request = m_periodCommand.request();
    if (!request)
        return;
    const auto wanted = *request;
    // consume() decides whether this panel acts on the request, under the panel's key: group
    // "grid" and symbol "AU0" give "grid:AU0".
    if (m_periodCommand.consume(wanted, m_options.groupID + u':' + m_instrument.symbol))
        choose(wanted.period, wanted.intraday);
}

void ComparisonPanel::followChart()
{
    if (m_choosing)
        return;
    const QString identity = m_chart->identity();
    // Saves only on a real change of identity. m_identity is updated first, so that a call
    // arriving while the store saves finds nothing new.
    if (identity != m_identity) {
        m_identity = identity;
        m_store.setMonitorPreference(m_options.groupID, m_instrument.symbol, m_chart->period(),
                                     m_chart->intradayMode());
    }
    refresh();
    followLoopKey();
}

// Many of the signals that lead here are not about quotes, so a quote equal to the last one is not
// applied again.
void ComparisonPanel::followQuote()
{
    const auto quote = m_store.quoteOf(m_instrument.symbol);
    if (m_appliedQuote == quote)
        return;
    m_appliedQuote = quote;
    m_chart->apply(quote);
}

// Runs for many kinds of change, so the costly steps compare before they build: with nothing
// changed the toolbar is left alone and the chart view is only updated in place.
void ComparisonPanel::refresh()
{
    if (m_compactHeader)
        m_compactHeader->refresh();
    if (m_topHeader)
        m_topHeader->refresh();
    showToolbar();
    const auto &error = m_chart->error();
    m_error->setText(error.value_or(QString()));
    m_error->setVisible(error.has_value());
    m_failure->setVisible(m_store.failedSymbols().contains(m_instrument.symbol));
    showChartView();
    showFooter();
}

void ComparisonPanel::showToolbar()
{
    // m_toolbarFor starts empty, which equals no pair, so the first refresh() builds the toolbar.
    const std::tuple wanted{m_chart->period(), m_chart->intradayMode()};
    if (wanted == m_toolbarFor)
        return;
    m_toolbarFor = wanted;
    QWidget *options = chartToolbarOptions(m_store, true, [this] { openMASettings(); });
    // The old toolbar may be the one being clicked.
    retireWidget(m_toolbar);
    m_toolbar = new TerminalChartToolbar(std::get<0>(wanted), std::get<1>(wanted), !m_instrument.hkStock(),
                                         [this](Period period, bool intraday) { choose(period, intraday); }, options,
                                         this);
    // Inserted just before the error label, the fixed mark in the column, so a new toolbar lands
    // in the same place whichever header is used.
    m_column->insertWidget(m_column->indexOf(m_error), m_toolbar);
}

void ComparisonPanel::showChartView()
{
    using ComparisonChartArea::Kind;
    const Kind kind = ComparisonChartArea::kind(*m_chart);
    QString identity = m_chart->identity();
    if (kind == Kind::candles)
        identity += u'|' + ComparisonChartArea::candleChartKey(m_options.layoutKey, m_options.defaultCandleCount);
    // The casts below rest on m_chartKind naming the type m_chartView was created with, so kind,
    // identity and view must be set together, as they are further down. The same identity keeps
    // the widget; a new one gets a new widget.
    if (m_chartView && kind == m_chartKind && identity == m_chartIdentity) {
        switch (kind) {
        case Kind::intraday:
            static_cast<IntradayChart *>(m_chartView)->setInputs(ComparisonChartArea::intradayInputs(m_store, *m_chart));
            break;
        case Kind::candles:
            static_cast<CandleChart *>(m_chartView)
                ->setInputs(ComparisonChartArea::candleInputs(m_store, *m_chart, m_options.defaultCandleCount));
            break;
        case Kind::placeholder:
            static_cast<ChartPlaceholder *>(m_chartView)->setLoading(m_chart->loading());
            break;
        }
        return;
    }
    retireWidget(m_chartView);
    m_chartKind = kind;
    m_chartIdentity = identity;
    switch (kind) {
    case Kind::intraday:
        m_chartView = new IntradayChart(ComparisonChartArea::intradayInputs(m_store, *m_chart), this);
        break;
    case Kind::candles:
        m_chartView =
            new CandleChart(ComparisonChartArea::candleInputs(m_store, *m_chart, m_options.defaultCandleCount), this);
        break;
    case Kind::placeholder:
        m_chartView = new ChartPlaceholder(m_chart->loading(), {}, this);
        break;
    }
    m_chartArea->addWidget(m_chartView, 1);
}

void ComparisonPanel::showFooter()
{
    const ComparisonChartStore &chart = *m_chart;
    m_mode->setText(ComparisonPanelTexts::modeLabel(chart.intradayMode(), chart.period(), m_instrument,
                                                    m_store.stockAdjustmentMode()));
    m_time->setText(ComparisonPanelTexts::quoteTime(m_store.quoteOf(m_instrument.symbol)));
    m_footer->setToolTip(ComparisonPanelTexts::footerToolTip(chart.intradayMode(), chart.intraday(), chart.candles()));
}

void ComparisonPanel::openMASettings()
{
    // m_maSettings is a QPointer and the view is deleted when closed, so the pointer turns null by
    // itself and the next call opens a new view. While one is open, a further call does nothing.
    if (m_maSettings)
        return;
    m_maSettings = new MASettingsView(m_store, this);
    m_maSettings->setAttribute(Qt::WA_DeleteOnClose);
    m_maSettings->setWindowModality(Qt::WindowModal);
    m_maSettings->show();
}

// Hands m_shown the key for the present state and the way to start a loop for it. The result of
// run() is dropped on purpose; the loop gets its cancel token from m_shown.
void ComparisonPanel::followLoopKey()
{
    m_shown.follow(ComparisonReloadLoop::key(m_store, *m_chart), [this](CancelToken token) {
        static_cast<void>(ComparisonReloadLoop::run(m_store, *m_chart, m_services, std::move(token)));
    });
}
