/*
 * Paints a panel-coloured line edit in three layers: the background, then Qt's own text and caret,
 * then the rule along the bottom edge.
 */
#include "views/theme/ui/TerminalInput.h"

#include "market/theme/Palette.h"
#include "views/theme/DividerThickness.h"
#include "views/theme/TerminalTypography.h"

#include <QPainter>

TerminalInput::TerminalInput(QWidget *parent) : QLineEdit(parent)
{
    setFrame(false);
    setFont(TerminalTypography::body());
    setFixedHeight(32);
    setTextMargins(9, 0, 9, 0);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::transparent);
    setPalette(colours);
}

void TerminalInput::paintEvent(QPaintEvent *event)
{
    {
        // The scope ends this painter before the base class opens its own; two may not be active
        // on one widget.
        QPainter painter(this);
        painter.fillRect(rect(), Palette::panel());
    }
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    const double thickness = dividerThickness(devicePixelRatioF());
    painter.fillRect(QRectF(0, height() - thickness, width(), thickness), Palette::line());
}
