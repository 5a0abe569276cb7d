#pragma once

#include "views/theme/Symbol.h"

#include <QString>

class TerminalButton;

// A step button of the futures windows: an icon and its key cap, pressed by its key without
// modifiers too, which is off while the button is disabled.
TerminalButton *contractStepButton(Symbol symbol, const QString &keys, Qt::Key key, const QString &toolTip,
                                   const QString &accessibleName);
