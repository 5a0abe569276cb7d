/*
 * Tracks one range measurement from press to release. update() keeps the anchor until finish() or
 * clear() drops it, and setResult() signals only real changes.
 */
#include "views/charts/CandleRangeState.h"

#include <algorithm>

void CandleRangeState::update(qsizetype index, const QList<Candle> &candles)
{
    if (!m_anchor)
        m_anchor = index;
    setResult(CandleRangeResult::make(candles, *m_anchor, index));
}

void CandleRangeState::finish()
{
    m_anchor.reset();
}

void CandleRangeState::clear()
{
    m_anchor.reset();
    setResult(std::nullopt);
}

qsizetype CandleRangeState::nearestIndex(int slot, const QList<double> &positions)
{
    const qsizetype m = positions.size();
    if (m == 0)
        return 0;
    const double s = slot;
    const qsizetype i = std::lower_bound(positions.cbegin(), positions.cend(), s) - positions.cbegin();
    // Every position lies before the slot, so the last one is nearest.
    if (i == m)
        return m - 1;
    if (i == 0)
        return 0;
    // Between 10 and 20, slot 14 gives 4 < 6 and picks 10.
    return s - positions[i - 1] < positions[i] - s ? i - 1 : i;
}

void CandleRangeState::setResult(const std::optional<CandleRangeResult> &result)
{
    if (result == m_result)
        return;
    m_result = result;
    emit resultChanged();
}
