/*
 * Draws the symbol into two pixmaps, one for each pixel ratio, and puts both into one icon for Qt
 * to choose from.
 */
#include "views/theme/ui/SymbolIcon.h"

#include <QPainter>
#include <QPixmap>

QIcon symbolIcon(Symbol symbol, const QColor &colour, int side)
{
    QIcon icon;
    for (const int ratio : {1, 2}) {
        QPixmap pixmap(side * ratio, side * ratio);
        // Set before painting, so drawing is in logical units: with a side of 14 the 28-pixel
        // pixmap is still drawn as 14 by 14.
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        // A little inset: the glyph's strokes stay inside the pixmap.
        paintSymbol(painter, symbol, QRectF(1, 1, side - 2, side - 2), colour);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}
