/*
 * Assembles a stepping button from an icon and key-cap face and ties one key to the button itself,
 * so a key press and a mouse click reach the caller through the same button.
 */
#include "views/contracts/ui/ContractStepButton.h"

#include "views/theme/LiteralText.h"
#include "views/theme/ui/ClickOnKeys.h"
#include "views/theme/ui/TerminalButton.h"
#include "views/theme/ui/TerminalControlLabel.h"

#include <QKeySequence>

TerminalButton *contractStepButton(Symbol symbol, const QString &keys, Qt::Key key, const QString &toolTip,
                                   const QString &accessibleName)
{
    auto *face = new TerminalControlLabel;
    face->setIcon(symbol);
    // Text for the cap alone; the key that acts is `key`, so callers must pass a matching pair.
    face->setKeys(keys);
    auto *button = new TerminalButton(face);
    clickOnKeys(*button, QKeySequence(key));
    button->setToolTip(literalToolTip(toolTip));
    button->setAccessibleName(accessibleName);
    return button;
}
