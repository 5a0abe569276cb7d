#include "views/theme/ui/TerminalWindowAppearance.h"

#include "market/theme/Palette.h"

#include <QPalette>
#include <QWidget>

void TerminalWindowAppearance::apply(QWidget &window) const
{
    if (!m_enabled)
        return;
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, Palette::bg());
    window.setPalette(palette);
    window.setAutoFillBackground(true);
}
