#pragma once

#include "views/charts/AllChartPeriods.h"

#include <QList>
#include <QWidget>

class TerminalButton;
class TerminalControlLabel;

// The row that switches every chart of a window to one period, or to the intraday chart,
// at once: "统一周期" and six kit buttons with Ctrl+1 … Ctrl+6. The active mark follows
// the stored choices, so it disappears as soon as the panels disagree.
class AllChartPeriodsButtons : public QWidget
{
    Q_OBJECT

public:
    AllChartPeriodsButtons(MonitorPeriods &store, ChartPeriodCommand &command,
                           std::optional<QString> scope = std::nullopt,
                           std::optional<QList<Instrument>> instruments = std::nullopt, QWidget *parent = nullptr);

    TerminalButton *button(int index) const { return m_buttons.value(index); }
    TerminalControlLabel *label(int index) const { return m_labels.value(index); }
    // The 2-high accent bar across the bottom of a button, shown while it is active.
    QWidget *activeBar(int index) const { return m_bars.value(index); }

private:
    void follow();

    AllChartPeriods m_periods;
    QList<TerminalButton *> m_buttons;
    QList<TerminalControlLabel *> m_labels;
    QList<QWidget *> m_bars;
};
