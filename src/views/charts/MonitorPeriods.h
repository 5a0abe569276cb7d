#pragma once

#include "market/instruments/Instrument.h"
#include "market/series/Period.h"

#include <QList>
#include <QObject>
#include <QString>

// What the window-wide period buttons need of the market store: the monitor's group and
// instruments and the stored chart choice per group and symbol.
class MonitorPeriods : public QObject
{
    Q_OBJECT

public:
    // One instrument's stored chart choice; `period` is a period's raw text as stored.
    struct Preference
    {
        QString period = Periods::rawValue(Period::day);
        bool intraday = false;
        bool operator==(const Preference &) const = default;
    };

    using QObject::QObject;

    virtual QString monitorGroupID() const = 0;
    virtual QList<Instrument> monitorInstruments() const = 0;
    // The default choice when nothing is stored.
    virtual Preference monitorPreference(const QString &group, const QString &symbol) const = 0;
    // Stores the choice for every listed instrument and saves once.
    virtual void setMonitorPeriods(const QString &group, const QList<Instrument> &instruments, Period period,
                                   bool intraday) = 0;

signals:
    // The group, its instruments or the stored preferences changed.
    void changed();
};
