/*
 * Shows a name and code beside the change and price, with the buttons at the far end. The
 * constructor lays out the labels once and then calls refresh(), which fills them from a single
 * ComparisonPanelTexts::quoteHeader() result, so the texts shown belong together.
 */
#include "views/panel/ui/TopQuoteHeader.h"

#include "market/theme/Palette.h"
#include "views/panel/ComparisonPanelTexts.h"
#include "views/theme/LiteralText.h"
#include "views/theme/TerminalTypography.h"
#include "views/theme/ui/ShrinkingLabel.h"
#include "views/theme/ui/PlainLabel.h"
#include "views/theme/ui/QuoteSummary.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The name shrinks to this before it is cut.
constexpr double smallestNameScale = 0.75;

} // namespace

TopQuoteHeader::TopQuoteHeader(MarketStore &store, const Instrument &instrument, QWidget *actions, QWidget *parent)
    : QWidget(parent),
      m_store(store),
      m_instrument(instrument),
      m_name(new ShrinkingLabel(TerminalTypography::system(18, QFont::DemiBold), smallestNameScale, Qt::white)),
      m_code(plainLabel({}, TerminalTypography::monospaced(10), Palette::muted())),
      m_summary(new QuoteSummary({}))
{
    auto *nameColumn = new QVBoxLayout;
    nameColumn->setSpacing(5);
    nameColumn->addWidget(m_name);
    nameColumn->addWidget(m_code);

    // The change keeps its size when the row is short of width; the name gives way.
    m_summary->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(12);
    row->addLayout(nameColumn);
    row->addWidget(m_summary, 0, Qt::AlignVCenter);
    // Spare width gathers here, which keeps the buttons at the right edge.
    row->addStretch(1);
    row->addWidget(actions, 0, Qt::AlignVCenter);
    refresh();
}

void TopQuoteHeader::refresh()
{
    const auto header = ComparisonPanelTexts::quoteHeader(m_store, m_instrument);
    m_name->setText(header.name);
    // The label may shrink from 18 to 18 × 0.75 = 13.5 and then cut the name, so the hover text
    // holds it in full.
    m_name->setToolTip(literalToolTip(header.name));
    m_code->setText(header.code);
    m_summary->setFields(QuoteSummary::headerFields(header, 24, 12, true));
    m_summary->setToolTip(literalToolTip(header.basisToolTip));
}
