#pragma once

#include "market/instruments/Instrument.h"
#include "views/charts/ChartPeriodCommand.h"
#include "views/charts/MonitorPeriods.h"

#include <QList>
#include <QString>
#include <optional>

// The six window-wide period buttons (0 the intraday chart, 1…5 the periods) without their
// widgets: which one is active, what a press does, and their texts.
class AllChartPeriods
{
public:
    static constexpr int buttonCount = 6;

    // Absent scope: the monitor's current group; absent instruments: the monitor's instruments.
    AllChartPeriods(MonitorPeriods &store, ChartPeriodCommand &command, std::optional<QString> scope = std::nullopt,
                    std::optional<QList<Instrument>> instruments = std::nullopt);

    // The button all instruments agree on; none without instruments or when any two differ.
    std::optional<int> selectedIndex() const;
    // Stores the choice for every instrument, then broadcasts it to the window's panels.
    void press(int button);

    static QString title(int button);
    // "Ctrl+1" … "Ctrl+6".
    static QString keys(int button);
    static QString toolTip(int button);
    static QString accessibleName(int button);

private:
    QString group() const;
    QList<Instrument> instruments() const;

    MonitorPeriods &m_store;
    ChartPeriodCommand &m_command;
    std::optional<QString> m_scope;
    std::optional<QList<Instrument>> m_instruments;
};
