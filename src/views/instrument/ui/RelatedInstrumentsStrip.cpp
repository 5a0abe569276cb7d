/*
 * Lays out a row with a return button and one chip per linked instrument, and updates it in two
 * ways. When the links or the origin change, rebuild discards the whole row and makes a new one.
 * When only names or quotes move, showTexts rewrites the existing chips, so a press in progress is
 * not lost. m_chips ties the two together: it keeps the order of the store's links, and showTexts
 * pairs chips and links by index. Texts are filled in only while the strip is visible, and
 * showEvent makes up for what was skipped.
 */
#include "views/instrument/ui/RelatedInstrumentsStrip.h"

#include "market/theme/Palette.h"
#include "stores/market/MarketStore.h"
#include "views/instrument/RelatedInstrumentTexts.h"
#include "views/theme/LiteralText.h"
#include "views/theme/TerminalTypography.h"
#include "views/theme/ui/PlainLabel.h"
#include "views/theme/ui/SymbolView.h"
#include "views/theme/ui/TerminalButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>

namespace {

// Makes a widget without margins and passes its layout back through `layout`; the widget owns that
// layout, so callers only add to it.
QWidget *row(QHBoxLayout *&layout, int spacing)
{
    auto *widget = new QWidget;
    layout = new QHBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return widget;
}

} // namespace

RelatedInstrumentsStrip::RelatedInstrumentsStrip(MarketStore &store, const Instrument &instrument,
                                                 bool opensMainWindow, bool showsReturn,
                                                 std::function<void(const QString &)> openWindow, QWidget *parent)
    : QWidget(parent),
      m_store(store),
      m_instrument(instrument),
      m_opensMainWindow(opensMainWindow),
      m_showsReturn(showsReturn),
      m_openWindow(std::move(openWindow)),
      m_row(new QHBoxLayout(this))
{
    setFixedHeight(32);
    setFont(TerminalTypography::system(11));
    m_row->setContentsMargins(14, 0, 14, 0);
    m_row->setSpacing(0);
    connect(&m_store, &MarketStore::instrumentLinksChanged, this, &RelatedInstrumentsStrip::rebuild);
    connect(&m_store, &MarketStore::relatedOriginChanged, this, &RelatedInstrumentsStrip::rebuild);
    // A strip out of view catches up when it shows again.
    RelatedInstrumentTexts::followLinkedTexts(m_store, this, [this] {
        if (isVisible())
            showTexts();
    });
    rebuild();
}

void RelatedInstrumentsStrip::rebuild()
{
    // A click inside may be what changed the links or the origin: the old row goes after it.
    if (m_content) {
        m_content->hide();
        m_content->deleteLater();
    }
    // The old widgets live on until the event loop deletes them, so every pointer into them is
    // dropped now. Otherwise showTexts or an accessor could reach a widget that is about to go.
    m_content = nullptr;
    m_chips.clear();
    m_return = nullptr;
    m_caption = nullptr;

    const bool shown = RelatedInstrumentTexts::stripShown(m_store, m_instrument, m_showsReturn);
    if (!shown) {
        // Leaves with no content and no chips; a hidden widget takes no room in its parent's
        // layout.
        hide();
        return;
    }
    QHBoxLayout *parts = nullptr;
    m_content = row(parts, 10);
    const auto origin = m_store.relatedOrigin();
    if (m_showsReturn && origin) {
        QHBoxLayout *face = nullptr;
        QWidget *label = row(face, 4);
        auto *arrow = new SymbolView(Symbol::arrowLeft, QSize(12, 12), 10);
        face->addWidget(arrow);
        face->addWidget(plainLabel(RelatedInstrumentTexts::returnTitle(*origin), std::nullopt));
        m_return = new TerminalButton(label);
        m_return->setToolTip(literalToolTip(RelatedInstrumentTexts::returnToolTip(*origin)));
        // The origin is copied, since the local one is gone by the time of the click.
        connect(m_return, &QAbstractButton::clicked, this, [this, back = *origin] { m_store.browse(back); });
        parts->addWidget(m_return);
    }
    const QList<Instrument> links = m_store.related(m_instrument);
    if (links.isEmpty()) {
        // Keeps the return button at the left when no chips follow it.
        parts->addStretch();
    } else {
        m_caption = plainLabel(QStringLiteral("关联"), std::nullopt, Palette::muted());
        parts->addWidget(m_caption);
        QHBoxLayout *chipRow = nullptr;
        QWidget *chips = row(chipRow, 16);
        for (const Instrument &linked : links) {
            QHBoxLayout *face = nullptr;
            QWidget *label = row(face, 6);
            label->setContentsMargins(0, 7, 0, 7);
            QLabel *name = plainLabel(linked.name, std::nullopt, Palette::accent());
            face->addWidget(name);
            QLabel *change = plainLabel({}, TerminalTypography::monospaced(11, QFont::DemiBold));
            face->addWidget(change);
            auto *chip = new TerminalButton(label);
            connect(chip, &QAbstractButton::clicked, this, [this, chip] {
                // Looked up at the click: a rename since the chip was made changed its entry, not the chip.
                for (const Chip &each : std::as_const(m_chips))
                    if (each.button == chip) {
                        // Copied before the store is called: browsing may change the origin, whose
                        // signal runs rebuild and clears m_chips, and `each` refers into that
                        // list.
                        const Instrument target = each.linked;
                        m_store.browseRelated(target, m_instrument);
                        if (m_opensMainWindow && m_openWindow)
                            m_openWindow(QStringLiteral("market"));
                        // For the same reason the loop must not go on over a list that may have
                        // been replaced.
                        return;
                    }
            });
            chipRow->addWidget(chip);
            // Appended in the order of `links`, which showTexts relies on.
            m_chips.append({linked, chip, name, change});
        }
        chipRow->addStretch();
        // The scroll area lets the chips run past the strip's width, so many links do not force
        // the strip wider.
        auto *scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidget(chips);
        scroll->viewport()->setAutoFillBackground(false);
        // Has to come after setWidget, which turns background filling on for the widget it is
        // given.
        chips->setAutoFillBackground(false);
        parts->addWidget(scroll, 1);
    }
    m_row->addWidget(m_content);
    // Out of view, showEvent fills the texts in.
    if (isVisible())
        showTexts();
    // Never shown on its own: a strip not yet placed would open as a window.
    if (parentWidget())
        show();
}

void RelatedInstrumentsStrip::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    showTexts();
}

void RelatedInstrumentsStrip::showTexts()
{
    const QList<Instrument> links = m_store.related(m_instrument);
    for (qsizetype i = 0; i < m_chips.size(); ++i) {
        // Suppose the chips are A and C and the links have become A, B and C. A is updated, then B
        // meets chip C and the pass stops, so no chip ever shows another instrument's quote.
        Chip &chip = m_chips[i];
        // The links changed and their own signal is still to come: its rebuild shows them.
        if (i >= links.size() || links[i].symbol != chip.linked.symbol)
            return;
        // Stored first, because the quote and the tooltip below are looked up from it, and so is
        // the target of a later click.
        chip.linked = links[i];
        chip.name->setText(chip.linked.name);
        const auto quote = m_store.quoteOf(chip.linked.symbol);
        chip.change->setText(m_store.changeText(quote));
        const auto change = m_store.change(quote);
        // Without a known change the label takes the muted colour instead of one for a rise or
        // fall.
        setTextColour(*chip.change, change ? Palette::move(*change) : Palette::muted());
        chip.button->setToolTip(literalToolTip(RelatedInstrumentTexts::chipToolTip(m_store, chip.linked)));
    }
}
