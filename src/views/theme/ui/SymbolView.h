#pragma once

#include "views/theme/Symbol.h"

#include <QWidget>

// A symbol image in a fixed frame; the glyph keeps its own size, centred in the frame.
class SymbolView : public QWidget
{
    Q_OBJECT

public:
    SymbolView(Symbol symbol, QSize frame, double glyph, QWidget *parent = nullptr);

    void setSymbol(Symbol symbol);
    void setColour(const QColor &colour);
    Symbol symbol() const { return m_symbol; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Symbol m_symbol;
    double m_glyph;
    QColor m_colour = Qt::white;
};
