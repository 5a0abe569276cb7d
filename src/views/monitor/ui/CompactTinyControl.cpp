/*
 * Paints a small plate with either an icon or a title, and repaints only when its look changes. It
 * handles no clicks; the button around it does.
 */
#include "views/monitor/ui/CompactTinyControl.h"

#include "market/theme/Palette.h"
#include "views/theme/Opacity.h"
#include "views/theme/TerminalTypography.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr double glyphSize = 9;

} // namespace

CompactTinyControl::CompactTinyControl(std::optional<Symbol> icon, const QString &title, QWidget *parent)
    : QWidget(parent), m_icon(icon), m_title(title)
{
    // The size is settled once by whether there is an icon; setIcon() leaves it as it is.
    setFixedSize(icon ? QSize(20, 22) : QSize(27, 22));
}

void CompactTinyControl::setActive(bool active)
{
    // The toolbar sets its faces on every refresh, so an unchanged value must not cost a repaint.
    if (active == m_active)
        return;
    m_active = active;
    update();
}

void CompactTinyControl::setIcon(Symbol icon)
{
    if (icon == m_icon)
        return;
    m_icon = icon;
    update();
}

void CompactTinyControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath plate;
    plate.addRoundedRect(QRectF(rect()), 4, 4);
    painter.fillPath(plate, m_active ? faded(Palette::accent(), 0.12) : white(0.035));
    const QColor ink = m_active ? Palette::accent() : white(0.72);
    if (m_icon) {
        const QRectF glyph(QPointF(0, 0), QSizeF(glyphSize, glyphSize));
        // Moves the glyph's centre onto the plate's: in a 20 × 22 face, from (4.5, 4.5) to (10,
        // 11).
        paintSymbol(painter, *m_icon, glyph.translated(QRectF(rect()).center() - glyph.center()), ink);
        // An icon takes the place of the title; the two are not drawn together.
        return;
    }
    painter.setFont(TerminalTypography::system(9, QFont::Medium));
    painter.setPen(ink);
    painter.drawText(rect(), Qt::AlignCenter, m_title);
}
