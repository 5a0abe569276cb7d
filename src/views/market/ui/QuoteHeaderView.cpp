/*
 * Shows the selected instrument's quote in three blocks side by side: name and code, price with
 * its reference, and buttons over the quote's time. followSelectedQuote is handed refresh, which
 * takes a new QuoteDetail::header from the store and writes the texts from it. Buttons are bound
 * to an instrument when they are made, so refresh calls buildButtons when the instrument differs
 * from `m_buttonsFor`; a refresh for the same instrument leaves them in place.
 */
#include "views/market/ui/QuoteHeaderView.h"

#include "market/theme/Palette.h"
#include "stores/market/MarketStore.h"
#include "views/market/MarketViewState.h"
#include "views/market/SelectedQuoteSignals.h"
#include "views/instrument/ui/InstrumentFavoriteButton.h"
#include "views/market/ui/OrderBookToggle.h"
#include "views/instrument/ui/RelatedInstrumentsButton.h"
#include "views/instrument/ui/ProductComparisonButton.h"
#include "views/instrument/ui/USExtendedButton.h"
#include "views/theme/LiteralText.h"
#include "views/theme/TerminalTypography.h"
#include "views/theme/ui/PlainLabel.h"
#include "views/theme/ui/QuoteSummary.h"
#include "views/theme/ui/ShrinkingLabel.h"
#include "views/theme/ui/SymbolView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// The callback is kept in `m_openWindow` because each new set of buttons is handed it again.
QuoteHeaderView::QuoteHeaderView(MarketViewState &state, CatalogStore &catalog, MainContractsStore &mainContracts,
                                 Favorites &favorites,
                                 std::function<void(const QString &)> openWindow, QWidget *parent)
    : QWidget(parent),
      m_state(state),
      m_catalog(catalog),
      m_mainContracts(mainContracts),
      m_favorites(favorites),
      m_openWindow(std::move(openWindow)),
      m_name(new ShrinkingLabel(TerminalTypography::system(22, QFont::DemiBold), 0.75, Qt::white)),
      m_category(plainLabel({}, TerminalTypography::system(10, QFont::Medium), Palette::muted())),
      m_code(plainLabel({}, TerminalTypography::monospaced(12), Palette::muted())),
      m_summary(new QuoteSummary({})),
      m_reference(plainLabel({}, TerminalTypography::system(11), Palette::muted())),
      m_quoteBlock(new QVBoxLayout),
      m_actionBlock(new QVBoxLayout),
      m_stamp(plainLabel({}, TerminalTypography::monospaced(10), Palette::muted())),
      m_failure(plainLabel({}, TerminalTypography::system(10), Palette::orange()))
{
    auto *nameRow = new QHBoxLayout;
    nameRow->setSpacing(8);
    nameRow->addWidget(m_name);
    nameRow->addWidget(m_category);
    auto *nameBlock = new QVBoxLayout;
    nameBlock->setSpacing(6);
    nameBlock->addLayout(nameRow);
    nameBlock->addWidget(m_code);

    // The change and the price keep their whole texts; the name gives way first.
    m_summary->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_quoteBlock->setSpacing(5);
    m_quoteBlock->addWidget(m_summary);
    m_quoteBlock->addWidget(m_reference);

    auto *clock = new SymbolView(Symbol::clock, QSize(12, 12), 10);
    clock->setColour(Palette::muted());
    auto *stampRow = new QHBoxLayout;
    stampRow->setSpacing(4);
    // The stretch pushes the clock and the stamp to the right, in line with the right-aligned
    // failure note and buttons.
    stampRow->addStretch();
    stampRow->addWidget(clock);
    stampRow->addWidget(m_stamp);
    // The hover text names the field; the stamp itself is the service's text.
    clock->setToolTip(QStringLiteral("行情时间"));
    m_stamp->setToolTip(QStringLiteral("行情时间"));
    // The wording is fixed, so refresh only switches the note's visibility.
    m_failure->setText(QStringLiteral("更新失败 · 当前为上次报价"));
    m_actionBlock->setSpacing(6);
    m_actionBlock->addLayout(stampRow);
    m_actionBlock->addWidget(m_failure, 0, Qt::AlignRight);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(24);
    row->addLayout(nameBlock);
    row->addLayout(m_quoteBlock);
    row->addSpacerItem(new QSpacerItem(8, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->addLayout(m_actionBlock);

    followSelectedQuote(state.store(), this, [this] { refresh(); });
    // Has to come after the row is filled: adding the blocks to it makes the labels children of
    // the header, and showing `m_failure` without a parent would open it as a window of its own.
    refresh();
}

void QuoteHeaderView::refresh()
{
    MarketStore &store = m_state.store();
    // Kept as a member so that content() returns the same values the labels were given.
    m_content = QuoteDetail::header(store);
    m_name->setText(m_content.name);
    m_name->setToolTip(literalToolTip(m_content.name));
    m_category->setText(m_content.category);
    m_code->setText(m_content.code);
    m_summary->setFields(QuoteSummary::headerFields(m_content, 26, 13, false));
    m_reference->setText(m_content.reference);
    m_stamp->setText(m_content.stamp);
    m_failure->setVisible(m_content.failed);
    const auto instrument = store.instrument();
    // On a first call without an instrument both sides are empty and compare equal; the test of
    // `m_actions` still lets buildButtons run, so actions() is not null once the constructor is
    // done.
    if (instrument != m_buttonsFor || !m_actions)
        buildButtons(instrument);
}

void QuoteHeaderView::buildButtons(const std::optional<Instrument> &instrument)
{
    // A button may be the one whose click changed the selection: let it finish first.
    for (QWidget *old : {m_actions, m_extended}) {
        // Both are null on the first call, and `m_extended` also after a build without an
        // instrument.
        if (old) {
            old->hide();
            old->deleteLater();
        }
    }
    m_buttonsFor = instrument;
    m_actions = new QWidget(this);
    // Cleared now because the path without an instrument returns before a new one is made, and the
    // next build would otherwise touch a deleted button.
    m_extended = nullptr;
    if (!instrument) {
        // This empty widget is in no layout; unless hidden it could appear with the header, at its
        // top left corner.
        m_actions->hide();
        return;
    }
    MarketStore &store = m_state.store();
    auto *buttons = new QHBoxLayout(m_actions);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(8);
    buttons->addWidget(new InstrumentFavoriteButton(m_favorites, *instrument, false));
    buttons->addWidget(new ProductComparisonButton(store, *instrument, false, m_openWindow));
    buttons->addWidget(new RelatedInstrumentsButton(store, m_catalog, m_mainContracts, m_openWindow, *instrument));
    buttons->addWidget(new OrderBookToggle(m_state));
    m_actions->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Index 0 puts the buttons above the stamp row. The old set may still be in the layout,
    // hidden, until its deferred deletion.
    m_actionBlock->insertWidget(0, m_actions, 0, Qt::AlignRight);
    m_extended = new USExtendedButton(store, *instrument, m_openWindow, this);
    // Aligned, the fixed-size button leaves the column's width to the texts above it.
    m_quoteBlock->addWidget(m_extended, 0, Qt::AlignLeft);
}
