#pragma once

#include "views/theme/ui/PlainButton.h"

// The compact monitor's button: only its face, which dims to 0.65 while the button is pressed.
class CompactMonitorButton : public PlainButton
{
    Q_OBJECT

public:
    explicit CompactMonitorButton(QWidget *face, QWidget *parent = nullptr);

private:
    void showPressed();
};
