/*
 * Shows one instrument's intraday chart, or a failure line or placeholder in its place, and loads
 * data only while the panel is shown. Store quotes go into the chart store through followQuote(),
 * the load loop is handed to m_shown by followLoopKey(), and changes in either store end in
 * showBody(). That method updates the present body or swaps it for one of another kind.
 */
#include "views/menubar/ui/MenuBarIntradayPanel.h"

#include "market/theme/Palette.h"
#include "stores/market/MarketStore.h"
#include "stores/monitor/ComparisonChartStore.h"
#include "views/charts/ui/ChartPlaceholder.h"
#include "views/charts/ui/TodayIntradayChart.h"
#include "views/theme/LiteralText.h"
#include "views/theme/TerminalTypography.h"
#include "views/theme/ui/PlainLabel.h"
#include "views/theme/ui/RetireWidget.h"

#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

// The services are copied into m_services and then moved into the chart store. Members are
// initialised in the order of their declaration, so the copy must stay declared ahead of the move.
MenuBarIntradayPanel::MenuBarIntradayPanel(MarketStore &store, const Instrument &instrument, MarketServices services,
                                           QWidget *parent)
    : QWidget(parent),
      m_store(store),
      m_instrument(instrument),
      m_services(services),
      m_chart(std::make_unique<ComparisonChartStore>(instrument, MenuBarIntraday::preference(), std::move(services)))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);

    // The chart takes the new quote before it redraws with it.
    connect(&store, &MarketStore::quotesChanged, this, &MenuBarIntradayPanel::followQuote);
    // Qt calls slots in the order they were connected, so on a new quote followQuote, connected
    // above, has run before this showBody.
    for (const auto signal : {&MarketStore::quotesChanged, &MarketStore::changeBasisChanged,
                              &MarketStore::changeReferencesChanged, &MarketStore::overseasCacheChanged,
                              &MarketStore::overseasDayChanged})
        connect(&store, signal, this, &MenuBarIntradayPanel::showBody);
    for (const auto signal : {&MarketStore::monitorRefreshChanged, &MarketStore::connectionGenerationChanged})
        connect(&store, signal, this, &MenuBarIntradayPanel::followLoopKey);
    for (const auto signal : {&ComparisonChartStore::intradayChanged, &ComparisonChartStore::errorChanged})
        connect(m_chart.get(), signal, this, &MenuBarIntradayPanel::showBody);
    // The signals report only later changes, so the first body and the present quote are set by
    // hand. Loading waits for the show event.
    showBody();
    followQuote();
}

MenuBarIntradayPanel::~MenuBarIntradayPanel() = default;

void MenuBarIntradayPanel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, as when a window is minimised or restored;
    // they neither start nor stop the loop.
    if (!event->spontaneous() && m_shown.show())
        followLoopKey();
}

void MenuBarIntradayPanel::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        m_shown.hide();
}

void MenuBarIntradayPanel::followQuote()
{
    const auto quote = m_store.quoteOf(m_instrument.symbol);
    // The store's signal does not say which quote changed, so an equal one is dropped here and the
    // chart store is left alone.
    if (m_appliedQuote == quote)
        return;
    m_appliedQuote = quote;
    m_chart->apply(quote);
}

void MenuBarIntradayPanel::followLoopKey()
{
    // Called on showing and on store changes alike: m_shown receives the current key with a way to
    // start the loop, and the token it hands over is the loop's means of stopping.
    m_shown.follow(MenuBarIntraday::key(m_store), [this](CancelToken token) {
        static_cast<void>(MenuBarIntraday::run(m_store, *m_chart, m_services, std::move(token)));
    });
}

void MenuBarIntradayPanel::showBody()
{
    using MenuBarIntraday::Body;
    const Body kind = MenuBarIntraday::body(*m_chart);
    // A body of the same kind is updated in place, so a chart is not rebuilt with every quote. The
    // placeholder has nothing to update.
    if (m_body && kind == m_bodyKind) {
        if (kind == Body::chart)
            static_cast<TodayIntradayChart *>(m_body)->setInputs(MenuBarIntraday::chartInputs(m_store, *m_chart));
        else if (kind == Body::failure)
            m_body->setToolTip(literalToolTip(m_chart->error().value_or(QString())));
        return;
    }
    retireWidget(m_body);
    // Kind and widget must change together, because the cast above relies on m_bodyKind to tell
    // what m_body points to.
    m_bodyKind = kind;
    switch (kind) {
    case Body::chart:
        m_body = new TodayIntradayChart(MenuBarIntraday::chartInputs(m_store, *m_chart), ChartFrameTimer::precise, this);
        break;
    case Body::failure: {
        QLabel *line = plainLabel(MenuBarIntraday::failureText(), TerminalTypography::caption(), Palette::orange(), this);
        line->setAlignment(Qt::AlignCenter);
        // Lets the line fill the panel, so that its centred text sits in the middle of the space
        // the chart would take.
        line->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // The line itself has a fixed text; the actual error is found in the tooltip, which later
        // calls keep up to date.
        line->setToolTip(literalToolTip(m_chart->error().value_or(QString())));
        m_body = line;
        break;
    }
    case Body::placeholder:
        m_body = new ChartPlaceholder(true, {}, this);
        break;
    }
    layout()->addWidget(m_body);
}
