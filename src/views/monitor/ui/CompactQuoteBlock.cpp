/*
 * Shows one instrument's name, quote and extended-hours line in a column, filled from the market
 * store. Store signals ask a ShownRefresh for an update, which runs refresh(); that sets the quote
 * row and the extended line and ends in showName(). The name button can't be changed in place, so
 * showName() replaces it, and both a new quote and a new width lead there.
 */
#include "views/monitor/ui/CompactQuoteBlock.h"

#include "market/theme/Palette.h"
#include "stores/market/MarketStore.h"
#include "views/instrument/ui/RelatedInstrumentsButton.h"
#include "views/monitor/CompactTileTexts.h"
#include "views/theme/LiteralText.h"
#include "views/theme/TerminalTypography.h"
#include "views/theme/ui/CompactQuoteRow.h"
#include "views/theme/ui/PlainLabel.h"
#include "views/theme/ui/RetireWidget.h"
#include "views/theme/ui/ShownRefresh.h"
#include "views/theme/ui/ShrinkingLabel.h"

#include <QVBoxLayout>

namespace {

constexpr int nameHeight = 20;
// The name line's room: the tile's or row's width less its insets.
constexpr int insets = 20;

} // namespace

// The column starts with the quote row and the extended line; the name button is made by the first
// refresh() and inserted above them.
CompactQuoteBlock::CompactQuoteBlock(const MonitorContext &context, const Instrument &instrument, bool inTile,
                                     QWidget *parent)
    : QWidget(parent),
      m_context(context),
      m_instrument(instrument),
      m_inTile(inTile),
      m_column(new QVBoxLayout(this)),
      m_quoteRow(new CompactQuoteRow({})),
      m_extended(new ShrinkingLabel(TerminalTypography::monospaced(9, QFont::Medium), 0.8))
{
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(inTile ? 4 : 0);
    m_column->addWidget(m_quoteRow);
    m_column->addWidget(m_extended);
    // Out of view, the block catches up when it shows again.
    auto *shownRefresh = new ShownRefresh(*this, [this] { refresh(); });
    // The signals are of one type and all end in the same full refresh, so it doesn't matter which
    // of them came.
    MarketStore &store = context.store;
    for (const auto signal :
         {&MarketStore::quotesChanged, &MarketStore::failedSymbolsChanged, &MarketStore::changeBasisChanged,
          &MarketStore::changeReferencesChanged, &MarketStore::overseasCacheChanged, &MarketStore::overseasDayChanged,
          &MarketStore::supplementalLimitsChanged})
        connect(&store, signal, shownRefresh, &ShownRefresh::request);
    // Called directly, so that the name button and the texts exist before the block is first
    // shown.
    refresh();
}

void CompactQuoteBlock::setNameWidth(int width)
{
    // A width of 120 leaves 100 for the name; anything under 20 gives 0 instead of a negative
    // width.
    m_nameWidth = std::max(width - insets, 0);
    showName();
}

void CompactQuoteBlock::refresh()
{
    const MarketStore &store = m_context.store;
    const auto quote = store.quoteOf(m_instrument.symbol);
    const auto texts = CompactTileTexts::quoteTexts(store, m_instrument, quote);
    // Without a known change the row takes the colour of a zero move.
    m_quoteRow->setFields({texts, Palette::move(texts.change.value_or(0)), store.isLimitUp(quote)});
    const auto extended = CompactTileTexts::extendedLine(m_instrument, quote, m_inTile);
    m_extended->setVisible(extended.has_value());
    if (extended) {
        // With no extended line the label is hidden and keeps its old text, which is replaced here
        // in the same pass that shows it again.
        m_extended->setText(extended->text);
        setTextColour(*m_extended, extended->colour);
        m_extended->setToolTip(literalToolTip(extended->toolTip));
    }
    // The name is derived from the quote too, so it may change with one.
    showName();
}

// The menu's face names the instrument at a fixed width: a new name or width makes a new one.
void CompactQuoteBlock::showName()
{
    const std::pair wanted{CompactTileTexts::name(m_instrument, m_context.store.quoteOf(m_instrument.symbol)),
                           m_nameWidth};
    // m_nameFor is empty at first, so the first call gets past this. Later calls with the same
    // name and width stop here, which keeps the button, and a menu open on it, through ordinary
    // price changes.
    if (wanted == m_nameFor)
        return;
    m_nameFor = wanted;
    // The old face may be the one being clicked.
    retireWidget(m_nameButton);
    m_nameButton = new RelatedInstrumentsButton(m_context.store, m_context.catalog, m_context.mainContracts,
                                                m_context.openWindow, m_instrument, true, true, wanted.first,
                                                wanted.second);
    m_nameButton->setFixedHeight(nameHeight);
    // Position 0 keeps the name on top, since the other two lines are already in the column.
    m_column->insertWidget(0, m_nameButton);
}
