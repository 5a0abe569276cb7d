#include "views/theme/ui/TerminalDivider.h"

#include "market/theme/Palette.h"
#include "views/theme/DividerThickness.h"

#include <QPainter>

TerminalDivider::TerminalDivider(bool vertical, QWidget *parent) : QWidget(parent), m_vertical(vertical)
{
    if (vertical) {
        setFixedWidth(1);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    } else {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
}

void TerminalDivider::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const double thickness = dividerThickness(devicePixelRatioF());
    const QRectF rule = m_vertical ? QRectF(0, 0, thickness, height()) : QRectF(0, 0, width(), thickness);
    painter.fillRect(rule, Palette::line());
}
