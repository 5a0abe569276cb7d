/*
 * Maps six buttons to the chart periods of a group of instruments. selectedIndex() reads each
 * instrument's stored preference and looks for a common button, while press() writes one choice
 * for all of them and then sends it out as a command. Both resolve the group and instruments anew
 * on each call, so without a fixed scope or list they follow the store.
 */
#include "views/charts/AllChartPeriods.h"

namespace {

int buttonOf(const MonitorPeriods::Preference &preference)
{
    if (preference.intraday)
        return 0;
    // A text that names no period counts as the day chart.
    const Period period = Periods::fromRawValue(preference.period).value_or(Period::day);
    // Button 0 is the intraday chart, so a period's button is its place in allCases() plus one:
    // the first period is button 1.
    return int(Periods::allCases().indexOf(period)) + 1;
}

} // namespace

AllChartPeriods::AllChartPeriods(MonitorPeriods &store, ChartPeriodCommand &command, std::optional<QString> scope,
                                 std::optional<QList<Instrument>> instruments)
    : m_store(store)
    , m_command(command)
    , m_scope(std::move(scope))
    , m_instruments(std::move(instruments))
{
}

std::optional<int> AllChartPeriods::selectedIndex() const
{
    const QString group = this->group();
    std::optional<int> common;
    for (const Instrument &instrument : instruments()) {
        const int button = buttonOf(m_store.monitorPreference(group, instrument.symbol));
        // One difference settles it: buttons 2, 2, 3 give none at the third instrument.
        if (common && *common != button)
            return std::nullopt;
        common = button;
    }
    return common;
}

void AllChartPeriods::press(int button)
{
    if (button < 0 || button >= buttonCount)
        return;
    const bool intraday = button == 0;
    // The intraday choice still needs a period to pass on, and takes the day.
    const Period period = intraday ? Period::day : Periods::allCases()[button - 1];
    const QString group = this->group();
    // The store comes first, so whoever reacts to the command already finds the new preference.
    m_store.setMonitorPeriods(group, instruments(), period, intraday);
    m_command.select(period, intraday, group);
}

QString AllChartPeriods::title(int button)
{
    if (button == 0)
        return QStringLiteral("分时");
    // A button past the last period gets the day's title instead of an index failure.
    return Periods::rawValue(Periods::allCases().value(button - 1, Period::day));
}

QString AllChartPeriods::keys(int button)
{
    return QStringLiteral("Ctrl+%1").arg(button + 1);
}

QString AllChartPeriods::toolTip(int button)
{
    return QStringLiteral("当前窗口全部切换为") + title(button) + QStringLiteral(" · ") + keys(button);
}

QString AllChartPeriods::accessibleName(int button)
{
    return QStringLiteral("统一切换为") + title(button) + QStringLiteral("，") + keys(button);
}

QString AllChartPeriods::group() const
{
    return m_scope.value_or(m_store.monitorGroupID());
}

QList<Instrument> AllChartPeriods::instruments() const
{
    return m_instruments.value_or(m_store.monitorInstruments());
}
