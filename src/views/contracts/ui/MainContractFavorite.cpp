/*
 * Shows whether one instrument is a favourite and lets a click change that. The click only asks
 * the store to toggle; star, tooltip and accessible name change in follow() when favoritesChanged
 * arrives, so a change made elsewhere looks the same.
 */
#include "views/contracts/ui/MainContractFavorite.h"

#include "market/theme/Palette.h"
#include "views/instrument/Favorites.h"
#include "views/theme/LiteralText.h"
#include "views/theme/ui/SymbolView.h"

// The cast of face() holds because the base is given a SymbolView right here; change both
// together.
MainContractFavorite::MainContractFavorite(Favorites &favorites, const Instrument &instrument, QWidget *parent)
    : PlainButton(new SymbolView(Symbol::star, QSize(20, 32), 12), parent),
      m_favorites(favorites),
      m_instrument(instrument),
      m_star(static_cast<SymbolView *>(face()))
{
    connect(this, &QAbstractButton::clicked, this, [this] { m_favorites.toggle(m_instrument, false); });
    connect(&favorites, &Favorites::favoritesChanged, this, &MainContractFavorite::follow);
    follow();
}

void MainContractFavorite::follow()
{
    const bool favorite = m_favorites.favorites().contains(m_instrument.symbol);
    m_star->setSymbol(favorite ? Symbol::starFill : Symbol::star);
    m_star->setColour(favorite ? Palette::accent() : Palette::muted());
    const QString help = favorite ? QStringLiteral("移出自选") : QStringLiteral("加入自选");
    setToolTip(literalToolTip(help));
    setAccessibleName(help);
}
