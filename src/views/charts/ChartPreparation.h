#pragma once

#include "market/series/Candle.h"
#include "sources/indicators/IndicatorLine.h"
#include "sources/indicators/IndicatorSettings.h"
#include "sources/indicators/MASetting.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <optional>

// A chart's memo of its indicator lines and candle look-ups. The chart asks on every redraw
// (every pointer move, every live price); lines are recomputed only when their inputs
// changed, and the look-ups only when the candle times or contracts changed.
class ChartPreparation
{
public:
    // Absent settings compute as the defaults.
    const QList<IndicatorLine> &lines(const QList<Candle> &candles, const QList<MASetting> &ma,
                                      const std::optional<IndicatorSettings> &settings);

    // The time of every candle of the last computation, in candle order.
    const QStringList &times() const { return m_times; }
    // Candle identity → index; when two candles share an identity the later one wins.
    const QHash<QString, qsizetype> &indexByID() const { return m_indexByID; }

private:
    bool sameTimeline(const QList<Candle> &candles) const;

    QList<Candle> m_candles;
    QList<MASetting> m_ma;
    std::optional<IndicatorSettings> m_settings;
    QList<IndicatorLine> m_cached;
    QStringList m_times;
    QHash<QString, qsizetype> m_indexByID;
};
