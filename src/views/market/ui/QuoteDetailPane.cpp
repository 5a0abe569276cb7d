/*
 * Stacks the quote header over a divider and a body with the chart beside the order book, and
 * keeps two parts in step with the view state. A change of the selected instrument runs showStrip,
 * which replaces the strip; a change of the order-book setting runs showOrderBook, which only
 * shows or hides widgets made in the constructor. Both also run once at the end of the
 * constructor, since the signals report later changes alone.
 */
#include "views/market/ui/QuoteDetailPane.h"

#include "stores/market/MarketStore.h"
#include "views/instrument/ui/RelatedInstrumentsStrip.h"
#include "views/market/MarketViewState.h"
#include "views/market/ui/DetailChartColumn.h"
#include "views/market/ui/OrderBookView.h"
#include "views/market/ui/QuoteHeaderView.h"
#include "views/theme/ui/TerminalDivider.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int orderBookWidth = 220;

} // namespace

// `m_openWindow` copies the callback before `m_header` takes it by move. This rests on the order
// in which the class declares them, so `m_openWindow` has to stay first.
QuoteDetailPane::QuoteDetailPane(MarketViewState &state, CatalogStore &catalog, MainContractsStore &mainContracts,
                                 Favorites &favorites,
                                 std::function<void(const QString &)> openWindow, QWidget *parent)
    : QWidget(parent),
      m_state(state),
      m_openWindow(openWindow),
      m_layout(new QVBoxLayout(this)),
      m_header(new QuoteHeaderView(state, catalog, mainContracts, favorites, std::move(openWindow))),
      m_chartColumn(new DetailChartColumn(state)),
      m_orderBookDivider(new TerminalDivider(true)),
      m_orderBookColumn(new QScrollArea),
      m_orderBook(new OrderBookView(state))
{
    m_orderBookColumn->setWidget(m_orderBook);
    m_orderBookColumn->setWidgetResizable(true);
    m_orderBookColumn->setFrameShape(QFrame::NoFrame);
    m_orderBookColumn->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_orderBookColumn->setFixedWidth(orderBookWidth);

    auto *headerBox = new QVBoxLayout;
    headerBox->setContentsMargins(14, 10, 14, 10);
    headerBox->addWidget(m_header);

    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(m_chartColumn, 1);
    body->addWidget(m_orderBookDivider);
    body->addWidget(m_orderBookColumn);

    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addLayout(headerBox);
    m_layout->addWidget(new TerminalDivider);
    m_layout->addLayout(body, 1);

    MarketStore &store = state.store();
    connect(&store, &MarketStore::selectedInstrumentChanged, this, &QuoteDetailPane::showStrip);
    connect(&state, &MarketViewState::showsOrderBookChanged, this, &QuoteDetailPane::showOrderBook);
    showStrip();
    showOrderBook();
}

void QuoteDetailPane::showStrip()
{
    const auto instrument = m_state.store().instrument();
    if (m_strip && instrument == m_stripFor)
        return;
    if (m_strip) {
        // The layout skips a hidden widget, so the old strip gives up its room at once, while
        // deleteLater keeps the object alive until control is back in the event loop.
        m_strip->hide();
        m_strip->deleteLater();
        m_strip = nullptr;
    }
    m_stripFor = instrument;
    if (!instrument)
        return;
    m_strip = new RelatedInstrumentsStrip(m_state.store(), *instrument, false, true, m_openWindow, this);
    // Index 0 is the header's box, so 1 puts the strip between it and the divider.
    m_layout->insertWidget(1, m_strip);
}

void QuoteDetailPane::showOrderBook()
{
    const bool shown = m_state.showsOrderBook();
    m_orderBookDivider->setVisible(shown);
    m_orderBookColumn->setVisible(shown);
}
