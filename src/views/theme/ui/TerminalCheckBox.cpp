/*
 * Builds check boxes whose outline is set through the palette's Window role.
 */
#include "views/theme/ui/TerminalCheckBox.h"

#include "market/theme/Palette.h"

#include <QCheckBox>

QPalette checkBoxColours(QPalette colours)
{
    colours.setColor(QPalette::Window, Palette::muted());
    return colours;
}

QCheckBox *terminalCheckBox(const QString &text, const std::optional<QFont> &font)
{
    // Created without a parent: the caller owns it until a parent or layout takes it.
    auto *box = new QCheckBox(text);
    if (font)
        box->setFont(*font);
    box->setPalette(checkBoxColours(box->palette()));
    return box;
}
