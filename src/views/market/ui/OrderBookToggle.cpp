/*
 * A button that flips the order-book flag in MarketViewState and takes its texts from there. A
 * click only writes the state; the title changes when the state's signal arrives, so switching the
 * column elsewhere updates it too. The selected quote is followed as well, because the texts
 * depend on the instrument.
 */
#include "views/market/ui/OrderBookToggle.h"

#include "stores/market/MarketStore.h"
#include "views/market/MarketViewState.h"
#include "views/market/QuoteDetail.h"
#include "views/market/SelectedQuoteSignals.h"
#include "views/theme/ui/TerminalControlLabel.h"

// The base class is constructed first, so face() already returns the label created in this list
// and the cast is exact.
OrderBookToggle::OrderBookToggle(MarketViewState &state, QWidget *parent)
    : TerminalButton(new TerminalControlLabel, parent),
      m_state(state),
      m_label(static_cast<TerminalControlLabel *>(face()))
{
    m_label->setIcon(Symbol::sidebarRight);
    connect(this, &QAbstractButton::clicked, this, [this] { m_state.setShowsOrderBook(!m_state.showsOrderBook()); });
    connect(&state, &MarketViewState::showsOrderBookChanged, this, &OrderBookToggle::showState);
    followSelectedQuote(state.store(), this, [this] { showState(); });
    showState();
}

void OrderBookToggle::showState()
{
    const bool shown = m_state.showsOrderBook();
    const auto instrument = m_state.store().instrument();
    m_label->setTitle(QuoteDetail::orderBookToggleTitle(shown, instrument));
    const QString tip = QuoteDetail::orderBookToggleToolTip(shown, instrument);
    setToolTip(tip);
    setAccessibleName(tip);
    // A new title can change the width, so the layout must ask for the size hint again.
    updateGeometry();
}
