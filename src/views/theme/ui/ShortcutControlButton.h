#pragma once

#include "views/theme/Symbol.h"

#include <QKeySequence>
#include <QString>
#include <optional>

class QWidget;
class TerminalButton;

// A tool-bar control that names its key: a control-label face with the key cap.
struct ShortcutControl
{
    std::optional<QString> title;
    Symbol icon;
    QString keys;
    QString toolTip;
    QString accessibleName;
    QKeySequence shortcut;
};

// The control's kit button; the shortcut, a window shortcut owned by `owner`, clicks it
// (which does nothing while the button is disabled).
TerminalButton *shortcutControlButton(const ShortcutControl &control, QWidget *owner);
