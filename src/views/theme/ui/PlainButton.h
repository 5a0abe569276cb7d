#pragma once

#include "views/theme/ui/TerminalButton.h"

// A button that is only its face: no hover or press feedback (disabled, it still fades).
class PlainButton : public TerminalButton
{
    Q_OBJECT

public:
    using TerminalButton::TerminalButton;

protected:
    void paintEvent(QPaintEvent *) override {}
};
