/*
 * Keeps one set of period buttons in a title row: show() takes the previous set out of the layout,
 * retires it and appends a new one for the given contracts.
 */
#include "views/contracts/ui/ContractPeriodButtons.h"

#include "views/charts/ui/AllChartPeriodsButtons.h"
#include "views/theme/ui/RetireWidget.h"

#include <QBoxLayout>

ContractPeriodButtons::ContractPeriodButtons(MonitorPeriods &periods, ChartPeriodCommand &command)
    : m_periods(periods), m_command(command)
{
}

void ContractPeriodButtons::show(QBoxLayout &row, const QString &group, const QList<CatalogEntry> &contracts)
{
    if (m_buttons) {
        row.removeWidget(m_buttons);
        retireWidget(m_buttons);
    }
    m_buttons = new AllChartPeriodsButtons(m_periods, m_command, group, CatalogEntry::instrumentsOf(contracts));
    row.addWidget(m_buttons);
}
