#pragma once

#include <QList>
#include <QString>
#include <optional>

// One computed main-chart line, built by TechnicalIndicators::lines.
struct IndicatorLine
{
    // The name and label: "MA5", "EMA12", "BOLL中", "BOLL上", "BOLL下".
    QString id;
    // One entry per candle, same index; none where the line is not defined.
    QList<std::optional<double>> values;
    // MA and EMA: the slot id (0…3); BOLL middle 4, upper and lower 5. The chart maps it to a colour.
    qint64 colorIndex = 0;
    bool dashed = false;

    bool operator==(const IndicatorLine &) const = default;
};
