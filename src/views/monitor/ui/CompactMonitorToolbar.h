#pragma once

#include <QWidget>

class CompactTinyControl;
class MarketStore;
class MonitorWindowState;
class QAbstractButton;
class QMenu;
class ShrinkingLabel;
class TerminalMenuButton;

// The compact monitor's toolbar: the monitored group's menu, "分时" and "20K" while charts show,
// and the charts, night-session filter, pin and expand controls. Ctrl+Alt+H, N and M are the
// charts toggle's, the filter's and expand's keys while the window is active.
class CompactMonitorToolbar : public QWidget
{
    Q_OBJECT

public:
    // The store and the state outlive the toolbar.
    CompactMonitorToolbar(MarketStore &store, MonitorWindowState &state, QWidget *parent = nullptr);

    TerminalMenuButton *groupMenu() const { return m_groupMenu; }
    ShrinkingLabel *groupLabel() const { return m_groupLabel; }
    QAbstractButton *intradayButton() const { return m_intraday; }
    QAbstractButton *dailyButton() const { return m_daily; }
    QAbstractButton *chartsButton() const { return m_charts; }
    QAbstractButton *filterButton() const { return m_filter; }
    QAbstractButton *pinButton() const { return m_pin; }
    QAbstractButton *expandButton() const { return m_expand; }

private:
    QAbstractButton *control(CompactTinyControl *face, const QString &toolTip);
    void fillGroupMenu();
    void refresh();

    MarketStore &m_store;
    MonitorWindowState &m_state;
    TerminalMenuButton *m_groupMenu;
    ShrinkingLabel *m_groupLabel;
    QMenu *m_menu;
    CompactTinyControl *m_intradayFace;
    CompactTinyControl *m_dailyFace;
    CompactTinyControl *m_chartsFace;
    CompactTinyControl *m_filterFace;
    CompactTinyControl *m_pinFace;
    QAbstractButton *m_intraday;
    QAbstractButton *m_daily;
    QAbstractButton *m_charts;
    QAbstractButton *m_filter;
    QAbstractButton *m_pin;
    QAbstractButton *m_expand;
};
