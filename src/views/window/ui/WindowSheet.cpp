/*
 * Searches nested widgets too; isWindow() leaves out a dialog embedded as a plain child.
 */
#include "views/window/ui/WindowSheet.h"

#include <QDialog>
#include <algorithm>

bool showsSheet(const QWidget *window)
{
    const auto dialogs = window->findChildren<QDialog *>();
    return std::any_of(dialogs.begin(), dialogs.end(),
                       [](const QDialog *dialog) { return dialog->isWindow() && dialog->isVisible(); });
}
