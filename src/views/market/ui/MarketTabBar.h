#pragma once

#include <QList>
#include <QWidget>

class MarketViewState;
class TerminalButton;

// The five market tabs sharing the column's width; the current one in the accent with a bar
// along its bottom. A click switches the tab and keeps a row selected.
class MarketTabBar : public QWidget
{
    Q_OBJECT

public:
    explicit MarketTabBar(MarketViewState &state, QWidget *parent = nullptr);

    QList<TerminalButton *> tabs() const { return m_tabs; }

private:
    void showState();

    MarketViewState &m_state;
    QList<TerminalButton *> m_tabs;
};
