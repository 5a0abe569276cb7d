/*
 * Paints a symbol centred in a widget of fixed size. A new symbol or colour asks for a repaint and
 * no new layout.
 */
#include "views/theme/ui/SymbolView.h"

#include <QPainter>

SymbolView::SymbolView(Symbol symbol, QSize frame, double glyph, QWidget *parent)
    : QWidget(parent), m_symbol(symbol), m_glyph(glyph)
{
    setFixedSize(frame);
}

void SymbolView::setSymbol(Symbol symbol)
{
    m_symbol = symbol;
    update();
}

void SymbolView::setColour(const QColor &colour)
{
    m_colour = colour;
    update();
}

void SymbolView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QRectF glyph(0, 0, m_glyph, m_glyph);
    // Centred in floating point, as QRect::center() rounds: a frame of 16 has its centre at 8, not
    // 7, so a glyph of 13 starts at 1.5.
    glyph.moveCenter(QRectF(rect()).center());
    paintSymbol(painter, m_symbol, glyph, m_colour);
}
