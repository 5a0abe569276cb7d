#pragma once

#include "views/theme/ui/TerminalButton.h"

class MarketViewState;
class TerminalControlLabel;

// Shows or hides the order-book column; its title names what the column holds.
class OrderBookToggle : public TerminalButton
{
    Q_OBJECT

public:
    explicit OrderBookToggle(MarketViewState &state, QWidget *parent = nullptr);

private:
    void showState();

    MarketViewState &m_state;
    TerminalControlLabel *m_label;
};
