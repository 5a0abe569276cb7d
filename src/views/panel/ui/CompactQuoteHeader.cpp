/*
 * Lays out and updates a one-line quote header. The constructor builds the fixed parts once and
 * ends in refresh(), which fills the name, the summary and the chips from ComparisonPanelTexts.
 * refresh() compares the related instruments with m_links and calls showLinks() only when they
 * differ, so m_links and m_chips change together and match the chips it reads index for index. A
 * click on a chip goes to the store first, then to the window callback.
 */
#include "views/panel/ui/CompactQuoteHeader.h"

#include "market/theme/Palette.h"
#include "stores/market/MarketStore.h"
#include "views/instrument/ui/USExtendedButton.h"
#include "views/panel/ComparisonPanelTexts.h"
#include "views/theme/LiteralText.h"
#include "views/theme/Opacity.h"
#include "views/theme/TerminalTypography.h"
#include "views/theme/ui/ShrinkingLabel.h"
#include "views/theme/ui/PlainLabel.h"
#include "views/theme/ui/QuoteSummary.h"
#include "views/theme/ui/RetireWidget.h"
#include "views/theme/ui/StockMarketTag.h"
#include "views/theme/ui/SymbolView.h"
#include "views/theme/ui/TerminalButton.h"
#include "views/theme/ui/TerminalDivider.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// One height for the header, the scroll area and the widget inside it, so the related row has
// nothing to scroll vertically.
constexpr int lineHeight = 32;
constexpr int nameWidth = 140;

// The chip's face: the link mark, the name and the change, which is set in place later.
QWidget *chipFace(const Instrument &linked, QLabel *change)
{
    auto *face = new QWidget;
    auto *row = new QHBoxLayout(face);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    auto *link = new SymbolView(Symbol::link, QSize(10, 10), 9);
    link->setColour(Palette::muted());
    row->addWidget(link, 0, Qt::AlignVCenter);
    row->addWidget(plainLabel(linked.name, TerminalTypography::system(10), Palette::muted()));
    row->addWidget(change);
    face->setFixedHeight(28);
    return face;
}

} // namespace

CompactQuoteHeader::CompactQuoteHeader(MarketStore &store, const Instrument &instrument, QWidget *actions,
                                       std::function<void(const QString &)> openWindow, QWidget *parent)
    : QWidget(parent),
      m_store(store),
      m_instrument(instrument),
      m_openWindow(std::move(openWindow)),
      m_nameBlock(new QWidget),
      m_name(new ShrinkingLabel(TerminalTypography::system(12, QFont::DemiBold), 1, Qt::white)),
      m_summary(new QuoteSummary({}))
{
    auto *nameRow = new QHBoxLayout(m_nameBlock);
    nameRow->setContentsMargins(0, 0, 0, 0);
    nameRow->setSpacing(4);
    nameRow->addWidget(new StockMarketTag(instrument, false), 0, Qt::AlignVCenter);
    nameRow->addWidget(m_name, 1, Qt::AlignVCenter);
    // Natural width up to 140, never squeezed by the neighbours.
    m_nameBlock->setMaximumWidth(nameWidth);
    m_nameBlock->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);

    auto *scrolled = new QWidget;
    scrolled->setFixedHeight(lineHeight);
    m_scrollRow = new QHBoxLayout(scrolled);
    m_scrollRow->setContentsMargins(0, 0, 0, 0);
    m_scrollRow->setSpacing(12);
    if (instrument.supplementalIndex()) {
        // Decided once, here: for other instruments m_source stays null, so callers of
        // sourceLabel() must check it.
        m_source = plainLabel(instrument.quoteSource(), TerminalTypography::system(9), Palette::muted());
        m_scrollRow->addWidget(m_source, 0, Qt::AlignVCenter);
    }
    m_scrollRow->addWidget(new USExtendedButton(store, instrument, m_openWindow), 0, Qt::AlignVCenter);
    // This stretch stays the last item: showLinks() finds the place for new chips by counting back
    // from it.
    m_scrollRow->addStretch();
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets the inner widget widen with the viewport, so the stretch fills what the chips leave;
    // with more chips than fit it keeps its minimum width and the area scrolls.
    scroll->setWidgetResizable(true);
    scroll->setFixedHeight(lineHeight);
    scroll->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    scrolled->setAutoFillBackground(false);
    scroll->setWidget(scrolled);

    auto *row = new QHBoxLayout;
    row->setContentsMargins(10, 0, 10, 0);
    row->setSpacing(12);
    row->addWidget(m_nameBlock, 0, Qt::AlignVCenter);
    row->addWidget(m_summary, 0, Qt::AlignVCenter);
    // The only item of the row with a stretch: it takes the width that the name, the summary and
    // the buttons leave.
    row->addWidget(scroll, 1);
    row->addWidget(actions, 0, Qt::AlignVCenter);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(row, 1);
    column->addWidget(new TerminalDivider);
    setFixedHeight(lineHeight);
    m_summary->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    refresh();
}

void CompactQuoteHeader::refresh()
{
    const auto header = ComparisonPanelTexts::quoteHeader(m_store, m_instrument);
    m_name->setText(header.name);
    m_nameBlock->setToolTip(literalToolTip(header.nameToolTip));
    m_summary->setFields(QuoteSummary::headerFields(header, 13, 11, false));
    m_summary->setToolTip(literalToolTip(header.basisToolTip));
    const auto chips = ComparisonPanelTexts::relatedChips(m_store, m_instrument);
    QList<Instrument> links;
    for (const auto &chip : chips)
        links.append(chip.instrument);
    // Must come before the loop below: it leaves one entry in m_chips per link, in the same order,
    // which makes at(i) valid for each chip. With no links at first, both lists are empty and
    // nothing is built.
    if (links != m_links)
        showLinks(links);
    // In place: a chip rebuilt at a tick would lose the click pressed on it before.
    for (qsizetype i = 0; i < chips.size(); ++i) {
        const Chip &shown = m_chips.at(i);
        shown.change->setText(chips.at(i).change);
        setTextColour(*shown.change, chips.at(i).changeColour);
        // The face lets the pointer through: the hover text sits on the button.
        shown.button->setToolTip(literalToolTip(chips.at(i).toolTip));
    }
}

void CompactQuoteHeader::showLinks(const QList<Instrument> &links)
{
    // A chip may be the one being clicked.
    for (const Chip &old : std::as_const(m_chips))
        retireWidget(old.button);
    m_chips.clear();
    m_links = links;
    // After the source label and the extended-hours button, before the stretch.
    int at = m_scrollRow->count() - 1;
    for (const Instrument &linked : links) {
        QLabel *change = plainLabel({}, TerminalTypography::monospaced(10));
        auto *button = new TerminalButton(chipFace(linked, change));
        // `linked` is captured by value, since the list it comes from is a local of refresh() and
        // is gone by the time of a click. An empty m_openWindow leaves just the selection.
        connect(button, &TerminalButton::clicked, this, [this, linked] {
            m_store.browseRelated(linked, m_instrument);
            if (m_openWindow)
                m_openWindow(QStringLiteral("market"));
        });
        // With only the extended-hours button and the stretch in the row, the count is 2 and `at`
        // starts at 1: two chips go to 1 and 2, and the stretch moves to 3.
        m_scrollRow->insertWidget(at++, button, 0, Qt::AlignVCenter);
        m_chips.append({button, change});
    }
}

void CompactQuoteHeader::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), faded(Palette::panel(), 0.2));
}
