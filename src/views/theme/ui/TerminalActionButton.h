#pragma once

#include "views/theme/Symbol.h"
#include "views/theme/ui/TerminalButton.h"

#include <QString>
#include <optional>

// An action button of a sheet or panel: neutral (white text at 0.88 on white 0.045),
// prominent (accent) or destructive (red, whatever `prominent` says). Its face may lead with
// an icon and end with a key cap ("Esc").
class TerminalActionButton : public TerminalButton
{
    Q_OBJECT

public:
    enum class Role { normal, destructive };

    explicit TerminalActionButton(const QString &title, bool prominent = false, Role role = Role::normal,
                                  QWidget *parent = nullptr);
    TerminalActionButton(const QString &title, std::optional<Symbol> icon, const std::optional<QString> &keys,
                         bool prominent = false, Role role = Role::normal, QWidget *parent = nullptr);

    // Shows or hides the key cap (one given at construction), for a key that works only while
    // a field has the focus.
    void setKeysShown(bool shown);
};
