#pragma once

#include <QJsonObject>
#include <QString>

// The chart one panel shows: a period's raw text and whether the intraday view replaces the candles.
struct MonitorChartPreference
{
    // A text that names no period is read as the daily period by the panel's chart.
    QString period = QStringLiteral("日 K");
    bool intraday = false;

    // {"period", "intraday"}; reading needs both (JsonDecodeError otherwise).
    QJsonObject toJson() const;
    static MonitorChartPreference fromJson(const QJsonObject &object);

    bool operator==(const MonitorChartPreference &) const = default;
};
