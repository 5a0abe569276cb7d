/*
 * Caches indicator lines and time look-ups between redraws. Unchanged inputs return the cache at
 * once; otherwise the lines are recomputed, and the look-ups are rebuilt only if the timeline
 * differs. The inputs are then stored for the next comparison.
 */
#include "views/charts/ChartPreparation.h"

#include "sources/indicators/TechnicalIndicators.h"

const QList<IndicatorLine> &ChartPreparation::lines(const QList<Candle> &candles, const QList<MASetting> &ma,
                                                    const std::optional<IndicatorSettings> &settings)
{
    if (candles == m_candles && ma == m_ma && settings == m_settings)
        return m_cached;

    m_cached = TechnicalIndicators::lines(candles, ma, settings.value_or(IndicatorSettings::defaults()));
    // Must run before m_candles is overwritten below, since it compares the new candles with the
    // previous ones.
    if (!sameTimeline(candles)) {
        m_times.clear();
        m_times.reserve(candles.size());
        m_indexByID.clear();
        m_indexByID.reserve(candles.size());
        for (qsizetype i = 0; i < candles.size(); ++i) {
            m_times.append(candles[i].time);
            m_indexByID.insert(candles[i].id(), i);
        }
    }
    m_candles = candles;
    m_ma = ma;
    m_settings = settings;
    // The reference points at the member, so a later call with other inputs changes what it shows.
    return m_cached;
}

// Prices and volumes play no part: a live tick on the last bar keeps the look-ups.
bool ChartPreparation::sameTimeline(const QList<Candle> &candles) const
{
    if (candles.size() != m_candles.size())
        return false;
    for (qsizetype i = 0; i < candles.size(); ++i)
        if (candles[i].time != m_candles[i].time || candles[i].sourceSymbol != m_candles[i].sourceSymbol)
            return false;
    return true;
}
