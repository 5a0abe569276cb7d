/*
 * Keeps the chart column in step with the store. Every connected signal leads to refresh, which
 * brings the toolbar, the error line, the chart and the caption up to date in that order. The
 * toolbar and the chart are each remembered with the values they were made for, and are replaced
 * only when those values differ. Otherwise the toolbar is left alone and the chart just gets new
 * inputs or a new loading state.
 */
#include "views/market/ui/DetailChartColumn.h"

#include "market/theme/Palette.h"
#include "stores/market/MarketStore.h"
#include "views/charts/ui/CandleChart.h"
#include "views/charts/ui/ChartPlaceholder.h"
#include "views/charts/ui/ChartToolbarOptions.h"
#include "views/charts/ui/IntradayChart.h"
#include "views/charts/ui/TerminalChartToolbar.h"
#include "views/market/MarketViewState.h"
#include "views/market/SelectedQuoteSignals.h"
#include "views/theme/TerminalTypography.h"
#include "views/theme/ui/PlainLabel.h"
#include "views/theme/ui/RetireWidget.h"

#include <QLabel>
#include <QVBoxLayout>

DetailChartColumn::DetailChartColumn(MarketViewState &state, QWidget *parent)
    : QWidget(parent),
      m_state(state),
      m_column(new QVBoxLayout(this)),
      m_chartStack(new QVBoxLayout),
      m_error(plainLabel({}, TerminalTypography::system(11), Palette::orange())),
      m_caption(plainLabel({}, TerminalTypography::system(10), Palette::muted()))
{
    m_error->setWordWrap(true);
    m_caption->setContentsMargins(4, 0, 4, 4);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(10);
    m_chartStack->setContentsMargins(6, 0, 0, 0);
    m_chartStack->setSpacing(10);
    m_chartStack->addWidget(m_error);
    m_chartStack->addWidget(m_caption);
    m_column->addLayout(m_chartStack, 1);

    MarketStore &store = state.store();
    for (const auto signal :
         {&MarketStore::periodChanged, &MarketStore::showIntradayChanged, &MarketStore::intradayChanged,
          &MarketStore::candlesChanged, &MarketStore::maSettingsChanged, &MarketStore::indicatorSettingsChanged,
          &MarketStore::chartErrorChanged, &MarketStore::chartLoadingChanged, &MarketStore::stockAdjustmentModeChanged,
          &MarketStore::connectionGenerationChanged})
        connect(&store, signal, this, &DetailChartColumn::refresh);
    followSelectedQuote(store, this, [this] { refresh(); });
    // The connections react only to later changes, so the first fill is done by hand.
    refresh();
}

void DetailChartColumn::refresh()
{
    const MarketStore &store = m_state.store();
    showToolbar();
    const auto &error = store.chartError();
    m_error->setText(error.value_or(QString()));
    // A hidden label takes no room in the layout, so the chart moves up when there is no error.
    m_error->setVisible(error.has_value());
    showChart();
    m_caption->setText(QuoteDetail::chartCaption(store));
}

void DetailChartColumn::showToolbar()
{
    MarketStore &store = m_state.store();
    const std::tuple wanted{store.period(), store.showIntraday(), QuoteDetail::supportsMinutes(store.instrument())};
    // A new quote alone leaves these three values as they were, so the toolbar stays. On the first
    // call m_toolbarFor is empty and equals no tuple, so a toolbar is always made.
    if (wanted == m_toolbarFor)
        return;
    m_toolbarFor = wanted;
    QWidget *options = chartToolbarOptions(store, false, [this] { m_state.setShowMASettings(true); });
    // The toolbar keeps this callback after the function has returned, so it refers to the store
    // and to none of the locals.
    const auto select = [&store](Period period, bool intraday) {
        store.setShowIntraday(intraday);
        store.setPeriod(period);
    };
    // The old toolbar may be the one being clicked.
    retireWidget(m_toolbar);
    m_toolbar = new TerminalChartToolbar(std::get<0>(wanted), std::get<1>(wanted), std::get<2>(wanted), select,
                                         options, this);
    // Index 0 puts the toolbar above the chart stack, which the constructor has already added.
    m_column->insertWidget(0, m_toolbar);
}

void DetailChartColumn::showChart()
{
    const MarketStore &store = m_state.store();
    const QuoteDetail::ChartKind kind = QuoteDetail::chartKind(store);
    const QString identity = store.chartIdentity();
    // The null test forces a chart on the first call, when m_chartKind already reads placeholder.
    // A new identity, such as one for another symbol, rebuilds the chart even if its kind is the
    // same.
    if (m_chart && kind == m_chartKind && identity == m_chartIdentity) {
        switch (kind) {
        case QuoteDetail::ChartKind::intraday:
            // The static casts here are valid only because m_chartKind always names the type
            // m_chart was created with.
            static_cast<IntradayChart *>(m_chart)->setInputs(QuoteDetail::intradayInputs(store));
            break;
        case QuoteDetail::ChartKind::candles:
            static_cast<CandleChart *>(m_chart)->setInputs(QuoteDetail::candleInputs(store));
            break;
        case QuoteDetail::ChartKind::placeholder:
            static_cast<ChartPlaceholder *>(m_chart)->setLoading(store.chartLoading());
            break;
        }
        return;
    }
    retireWidget(m_chart);
    // Kind and identity must change together with m_chart, as the next call trusts them to choose
    // the cast and to decide whether the chart can stay.
    m_chartKind = kind;
    m_chartIdentity = identity;
    switch (kind) {
    case QuoteDetail::ChartKind::intraday:
        m_chart = new IntradayChart(QuoteDetail::intradayInputs(store), this);
        break;
    case QuoteDetail::ChartKind::candles:
        m_chart = new CandleChart(QuoteDetail::candleInputs(store), this);
        break;
    case QuoteDetail::ChartKind::placeholder:
        // The placeholder gets a way back to retry, so a press on it can start another load.
        m_chart = new ChartPlaceholder(store.chartLoading(), [this] { retry(); }, this);
        break;
    }
    // Index 1 lies between the error line at 0 and the caption, and the stretch of 1 gives the
    // chart the spare height.
    m_chartStack->insertWidget(1, m_chart, 1);
}

// Touches no widget itself: the column changes only when the store's signals run refresh.
void DetailChartColumn::retry()
{
    // Each press is one load; the store decides whether it runs.
    m_state.store().loadChart(m_retries.token());
}
