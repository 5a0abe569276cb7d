#pragma once

#include "market/instruments/CatalogEntry.h"

#include <QList>
#include <QString>

class AllChartPeriodsButtons;
class ChartPeriodCommand;
class MonitorPeriods;
class QBoxLayout;

// The period buttons in a contract window's title row. They judge and set the choice of the
// contracts they were made for, so another list of contracts gets buttons of its own, in the
// place of the old ones at the row's end.
class ContractPeriodButtons
{
public:
    // The periods and the command must outlive the buttons.
    ContractPeriodButtons(MonitorPeriods &periods, ChartPeriodCommand &command);

    AllChartPeriodsButtons *buttons() const { return m_buttons; }
    // Replaces the buttons in `row` with buttons for `contracts` under `group`.
    void show(QBoxLayout &row, const QString &group, const QList<CatalogEntry> &contracts);

private:
    MonitorPeriods &m_periods;
    ChartPeriodCommand &m_command;
    AllChartPeriodsButtons *m_buttons = nullptr;
};
