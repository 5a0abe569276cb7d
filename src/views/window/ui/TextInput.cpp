/*
 * Decides by the widget's class; a null widget fails each cast and gives false.
 */
#include "views/window/ui/TextInput.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

bool isTextInput(const QWidget *widget)
{
    // Counts even when read-only, unlike the two below.
    if (qobject_cast<const QLineEdit *>(widget))
        return true;
    if (const auto *edit = qobject_cast<const QTextEdit *>(widget))
        return !edit->isReadOnly();
    if (const auto *edit = qobject_cast<const QPlainTextEdit *>(widget))
        return !edit->isReadOnly();
    return false;
}
