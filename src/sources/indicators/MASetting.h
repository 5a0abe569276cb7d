#pragma once

#include "market/series/Candle.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <optional>

// One moving-average slot of the main chart; the id is also the colour index of its line.
struct MASetting
{
    qint64 id = 0;
    qint64 period = 0;
    bool enabled = false;

    // The MA slots: MA5 and MA20 on, MA60 and MA120 off.
    static QList<MASetting> defaults();

    // Exactly four slots with ids 0…3 in order, every period in 1…250, no period shared by two enabled slots.
    static bool valid(const QList<MASetting> &list);

    // Simple moving average of the closes, one entry per candle; none until the window is full.
    static QList<std::optional<double>> values(const QList<Candle> &candles, qint64 period);

    // Keys "id", "period", "enabled"; all three are required when reading (JsonDecodeError otherwise).
    QJsonObject toJson() const;
    static MASetting fromJson(const QJsonObject &object);
    static QJsonArray toJson(const QList<MASetting> &list);
    // Every element must be a slot object; one bad element fails the whole list.
    static QList<MASetting> fromJson(const QJsonArray &array);

    bool operator==(const MASetting &) const = default;
};
