/*
 * Draws a key text in a rounded box cut to its size. The constructor sets the font before calling
 * setKeys(), which measures with it and fixes the widget's size until the next call.
 */
#include "views/theme/ui/ShortcutHint.h"

#include "market/theme/Palette.h"
#include "views/theme/Opacity.h"
#include "views/theme/RoundedFill.h"
#include "views/theme/TerminalTypography.h"

#include <QPainter>

ShortcutHint::ShortcutHint(const QString &keys, QWidget *parent) : QWidget(parent)
{
    setFont(TerminalTypography::monospaced(9, QFont::Medium));
    setKeys(keys);
}

void ShortcutHint::setKeys(const QString &keys)
{
    m_keys = keys;
    const QFontMetrics metrics(font());
    // Room for the insets paintEvent() takes off: 4 left and right, 2 above and below.
    setFixedSize(metrics.horizontalAdvance(m_keys) + 8, metrics.height() + 4);
    update();
}

void ShortcutHint::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    fillRounded(painter, rect(), 3, white(0.06));
    painter.setPen(Palette::muted());
    painter.drawText(rect().adjusted(4, 2, -4, -2), Qt::AlignCenter | Qt::TextSingleLine, m_keys);
}
