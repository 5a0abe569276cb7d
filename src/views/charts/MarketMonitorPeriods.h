#pragma once

#include "views/charts/MonitorPeriods.h"

class MarketStore;

// The market store's monitor group, instruments and stored chart choices as the window-wide
// period buttons see them.
class MarketMonitorPeriods final : public MonitorPeriods
{
    Q_OBJECT

public:
    explicit MarketMonitorPeriods(MarketStore &store, QObject *parent = nullptr);

    QString monitorGroupID() const override;
    QList<Instrument> monitorInstruments() const override;
    Preference monitorPreference(const QString &group, const QString &symbol) const override;
    void setMonitorPeriods(const QString &group, const QList<Instrument> &instruments, Period period,
                           bool intraday) override;

private:
    MarketStore &m_store;
};
