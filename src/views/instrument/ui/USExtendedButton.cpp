/*
 * Derives a badge from the store's extended-hours quote and copies it to the button's text,
 * colour, tooltip and accessible name. The constructor wires the click and, for a US stock,
 * subscribes refresh to quote changes and runs it once.
 */
#include "views/instrument/ui/USExtendedButton.h"

#include "stores/market/MarketStore.h"
#include "views/theme/LiteralText.h"
#include "views/theme/TerminalTypography.h"
#include "views/theme/ui/PlainLabel.h"

#include <QLabel>

USExtendedButton::USExtendedButton(MarketStore &store, const Instrument &instrument,
                                   std::function<void(const QString &)> openWindow, QWidget *parent)
    : TerminalButton(plainLabel({}, TerminalTypography::system(11, QFont::Medium)), parent),
      m_store(store),
      m_instrument(instrument),
      m_openWindow(std::move(openWindow)),
      m_label(static_cast<QLabel *>(face()))
{
    m_label->setContentsMargins(0, 4, 0, 4);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [this] {
        // The store gets the instrument first, so the window opens on it.
        m_store.setExtendedInstrument(m_instrument);
        if (m_openWindow)
            m_openWindow(QStringLiteral("us-extended"));
    });
    if (!instrument.usStock()) {
        // Returning here leaves the quote signal unconnected, so the badge keeps its default
        // value.
        hide();
        return;
    }
    connect(&store, &MarketStore::quotesChanged, this, &USExtendedButton::refresh);
    refresh();
}

void USExtendedButton::refresh()
{
    const USExtendedBadge badge = USExtendedBadge::of(m_instrument, extendedQuote(m_store, m_instrument));
    // Quote signals that leave the badge equal cause no relayout.
    if (badge == m_badge)
        return;
    m_badge = badge;
    m_label->setText(badge.text);
    setTextColour(*m_label, badge.colour);
    setToolTip(literalToolTip(badge.toolTip));
    setAccessibleName(badge.text);
    // The size policy is fixed, so the layout must be told when the text changes the size hint.
    updateGeometry();
}
