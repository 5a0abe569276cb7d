/*
 * Holds monitor preferences in a hash that tests can fill and inspect directly. Both store() and
 * setMonitorPeriods() write to it and emit changed(), but only the latter adds to `writes`, so
 * seeding a value does not look like a bulk write.
 */
#pragma once

#include "views/charts/MonitorPeriods.h"

#include <QHash>

// The monitor's preferences in memory, recording every bulk write.
class FakeMonitorPeriods final : public MonitorPeriods
{
public:
    struct Write
    {
        QString group;
        QStringList symbols;
        Period period;
        bool intraday;
    };

    QString group;
    QList<Instrument> instruments;
    QHash<QString, Preference> stored;
    QList<Write> writes;

    QString monitorGroupID() const override { return group; }
    QList<Instrument> monitorInstruments() const override { return instruments; }
    Preference monitorPreference(const QString &g, const QString &symbol) const override
    {
        // Keys have the form "group:symbol"; an unknown pair gives a default Preference.
        return stored.value(g + u':' + symbol);
    }
    void setMonitorPeriods(const QString &g, const QList<Instrument> &list, Period period, bool intraday) override
    {
        QStringList symbols;
        for (const Instrument &instrument : list) {
            stored.insert(g + u':' + instrument.symbol, {Periods::rawValue(period), intraday});
            symbols << instrument.symbol;
        }
        writes.append({g, symbols, period, intraday});
        // Sent once, after the whole list is stored and recorded, so a listener sees the finished
        // state.
        emit changed();
    }

    void store(const QString &g, const QString &symbol, const QString &period, bool intraday = false)
    {
        stored.insert(g + u':' + symbol, {period, intraday});
        emit changed();
    }
};
