#include "views/browse/ui/FavoriteStar.h"

#include "market/theme/Palette.h"
#include "views/theme/Symbol.h"

void paintFavoriteStar(QPainter &painter, const QRect &frame, bool favorite)
{
    QRectF glyph(0, 0, 16, 16);
    glyph.moveCenter(QRectF(frame).center());
    paintSymbol(painter, favorite ? Symbol::starFill : Symbol::star, glyph,
                favorite ? Palette::accent() : Palette::muted());
}
