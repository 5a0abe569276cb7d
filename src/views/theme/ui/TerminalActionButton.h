#pragma once

#include "views/theme/ui/TerminalButton.h"

// An action button of a sheet or panel: neutral (white text at 0.88 on white 0.045),
// prominent (accent) or destructive (red, whatever `prominent` says).
class TerminalActionButton : public TerminalButton
{
    Q_OBJECT

public:
    enum class Role { normal, destructive };

    explicit TerminalActionButton(const QString &title, bool prominent = false, Role role = Role::normal,
                                  QWidget *parent = nullptr);
};
