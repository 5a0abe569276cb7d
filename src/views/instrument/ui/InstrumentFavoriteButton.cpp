/*
 * Shows and toggles one instrument's favourite state. A click only asks the Favorites object for
 * the change; the button redraws when favoritesChanged comes back, so several stars for one
 * instrument stay in step. The Favorites object is held by reference and must outlive the button.
 */
#include "views/instrument/ui/InstrumentFavoriteButton.h"

#include "views/instrument/Favorites.h"
#include "views/theme/LiteralText.h"
#include "views/theme/ui/TerminalControlLabel.h"

InstrumentFavoriteButton::InstrumentFavoriteButton(Favorites &store, const Instrument &instrument, bool compact,
                                                   QWidget *parent)
    : TerminalButton(new TerminalControlLabel, parent),
      m_store(store),
      m_instrument(instrument),
      m_compact(compact),
      m_label(static_cast<TerminalControlLabel *>(face()))
{
    connect(&store, &Favorites::favoritesChanged, this, &InstrumentFavoriteButton::showState);
    // Passing true keeps an instrument selected when its star removes it from the favourites.
    connect(this, &QAbstractButton::clicked, this, [this] { m_store.toggle(m_instrument, true); });
    showState();
}

void InstrumentFavoriteButton::showState()
{
    const bool favourite = m_store.favorites().contains(m_instrument.symbol);
    // Stays empty in the compact form, leaving the icon alone.
    std::optional<QString> title;
    if (!m_compact)
        title = favourite ? QStringLiteral("已自选") : QStringLiteral("加入自选");
    m_label->setTitle(title);
    m_label->setIcon(favourite ? Symbol::starFill : Symbol::star);
    m_label->setActive(favourite);
    setToolTip(literalToolTip((favourite ? QStringLiteral("移出自选：") : QStringLiteral("加入自选："))
                              + m_instrument.name));
    setAccessibleName((favourite ? QStringLiteral("移出自选 ") : QStringLiteral("加入自选 ")) + m_instrument.code());
    // The title changes with the state, so the layout is told to ask for the size again.
    updateGeometry();
}
