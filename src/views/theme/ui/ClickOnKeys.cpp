#include "views/theme/ui/ClickOnKeys.h"

#include <QAbstractButton>
#include <QShortcut>

void clickOnKeys(QAbstractButton &button, const QKeySequence &keys)
{
    // A child of the button: the keys are off while the button is disabled.
    auto *shortcut = new QShortcut(keys, &button);
    QObject::connect(shortcut, &QShortcut::activated, &button, &QAbstractButton::click);
}
