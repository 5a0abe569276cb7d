#pragma once

#include "market/series/Candle.h"
#include "sources/indicators/BollingerBands.h"
#include "sources/indicators/IndicatorLine.h"
#include "sources/indicators/IndicatorSettings.h"
#include "sources/indicators/MASetting.h"

#include <QList>
#include <optional>

// Pure indicator arithmetic over the closes: lists in, lists out, never a failure.
namespace TechnicalIndicators {

// The lines the main chart draws: MA lines, then EMA lines, then BOLL middle, upper, lower.
QList<IndicatorLine> lines(const QList<Candle> &candles, const QList<MASetting> &ma, const IndicatorSettings &settings);

// Seeded with the plain mean of the first `period` closes, then α = 2 / (period + 1).
QList<std::optional<double>> ema(const QList<Candle> &candles, qint64 period);

// Middle is the simple moving average; the bands are `multiplier` population deviations away.
// A multiplier that is not a positive finite number leaves both bands without values.
BollingerBands bollinger(const QList<Candle> &candles, qint64 period, double multiplier);

} // namespace TechnicalIndicators
