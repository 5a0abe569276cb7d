/*
 * Builds the face from the control's fields, then the button that takes the face over, then a
 * shortcut that clicks the button, so that key and mouse arrive through the same click.
 */
#include "views/theme/ui/ShortcutControlButton.h"

#include "views/theme/ui/TerminalButton.h"
#include "views/theme/ui/TerminalControlLabel.h"

#include <QShortcut>

TerminalButton *shortcutControlButton(const ShortcutControl &control, QWidget *owner)
{
    auto *face = new TerminalControlLabel;
    face->setTitle(control.title);
    face->setIcon(control.icon);
    face->setKeys(control.keys);
    auto *button = new TerminalButton(face, owner);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    button->setToolTip(control.toolTip);
    button->setAccessibleName(control.accessibleName);
    auto *key = new QShortcut(control.shortcut, owner);
    // The button is the receiver: deleting it ends the connection, while the shortcut object stays
    // with `owner`.
    QObject::connect(key, &QShortcut::activated, button, &QAbstractButton::click);
    return button;
}
