#pragma once

#include "views/theme/ui/TerminalMenuButton.h"

class MarketStore;
class QAction;

// Shows or hides the volume pane of every candle chart, leaving the main indicator alone.
class ChartVolumeMenu : public TerminalMenuButton
{
    Q_OBJECT

public:
    // `compact` (the monitor's panels) changes nothing in the menu.
    ChartVolumeMenu(MarketStore &store, bool compact, QWidget *parent = nullptr);

    QAction *showAction() const { return m_show; }
    QAction *hideAction() const { return m_hide; }

private:
    void follow();

    MarketStore &m_store;
    QAction *m_show;
    QAction *m_hide;
};
