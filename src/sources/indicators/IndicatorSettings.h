#pragma once

#include "sources/indicators/MASetting.h"
#include "sources/indicators/MainIndicator.h"

#include <QJsonObject>
#include <QList>
#include <optional>

// Everything the main chart needs besides the MA slots. Designated initialisers stand in for
// the memberwise initialiser: every field left out keeps its default.
struct IndicatorSettings
{
    // No value: the indicator follows from the other fields (see selection).
    std::optional<MainIndicator> mainIndicator = std::nullopt;
    bool pureCandles = false;
    bool volume = true;
    QList<MASetting> ema{{0, 12, false}, {1, 26, false}, {2, 60, false}, {3, 120, false}};
    bool bollinger = false;
    qint64 bollingerPeriod = 20;
    double bollingerMultiplier = 2.0;
    bool bandFill = true;
    double lineWidth = 1.0;

    static IndicatorSettings defaults() { return {}; }

    // EMA slots valid as a slot list, BOLL period 2…250, multiplier 0.1…10, line width 0.5…3
    // (inclusive, finite). The MA slots are checked on their own with MASetting::valid.
    bool valid() const;

    // The indicator in force for the given MA slots.
    MainIndicator selection(const QList<MASetting> &ma) const;

    // "mainIndicator" is written only when set; the other eight keys always. Reading checks types
    // only: a missing or null "mainIndicator" is no choice, an unknown text or any other missing or
    // mistyped key throws JsonDecodeError.
    QJsonObject toJson() const;
    static IndicatorSettings fromJson(const QJsonObject &object);

    bool operator==(const IndicatorSettings &) const = default;
};
