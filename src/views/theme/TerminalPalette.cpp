/*
 * Builds the application's QPalette from the market Palette colours in two passes. The first gives
 * all three colour groups the same colours, and the second then dims some text of the disabled
 * group.
 */
#include "views/theme/TerminalPalette.h"

#include "market/theme/Palette.h"

QPalette terminalPalette()
{
    // Text given no colour of its own is white.
    const QColor text = Qt::white;
    QPalette palette;
    // Setting each group by itself leaves none on Qt's derived colours, so a window that loses
    // focus keeps the same look.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Window, Palette::bg());
        palette.setColor(group, QPalette::Base, Palette::panel());
        palette.setColor(group, QPalette::AlternateBase, Palette::panel());
        palette.setColor(group, QPalette::Button, Palette::panel());
        palette.setColor(group, QPalette::ToolTipBase, Palette::panel());
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::ButtonText, text);
        palette.setColor(group, QPalette::ToolTipText, text);
        palette.setColor(group, QPalette::BrightText, Qt::white);
        palette.setColor(group, QPalette::PlaceholderText, Palette::muted());
        palette.setColor(group, QPalette::Highlight, Palette::accent());
        // Selected text takes the background colour, dark on the accent fill.
        palette.setColor(group, QPalette::HighlightedText, Palette::bg());
        palette.setColor(group, QPalette::Link, Palette::accent());
        palette.setColor(group, QPalette::Mid, Palette::panel().lighter(150));
        palette.setColor(group, QPalette::Dark, Palette::bg());
        palette.setColor(group, QPalette::Light, Palette::panel().lighter(200));
    }
    // Must follow the loop above, which writes white into these same Disabled roles. Tooltip text
    // is not listed, so it stays white even in the disabled group.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, Palette::muted());
    return palette;
}
