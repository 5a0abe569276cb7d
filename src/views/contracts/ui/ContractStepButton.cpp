#include "views/contracts/ui/ContractStepButton.h"

#include "views/theme/LiteralText.h"
#include "views/theme/ui/TerminalButton.h"
#include "views/theme/ui/TerminalControlLabel.h"

#include <QShortcut>

TerminalButton *contractStepButton(Symbol symbol, const QString &keys, Qt::Key key, const QString &toolTip,
                                   const QString &accessibleName)
{
    auto *face = new TerminalControlLabel;
    face->setIcon(symbol);
    face->setKeys(keys);
    auto *button = new TerminalButton(face);
    // A child of the button: the key is off while the button is disabled.
    auto *shortcut = new QShortcut(QKeySequence(key), button);
    QObject::connect(shortcut, &QShortcut::activated, button, &QAbstractButton::click);
    button->setToolTip(literalToolTip(toolTip));
    button->setAccessibleName(accessibleName);
    return button;
}
