/*
 * Merges the candle times of several charts into one ascending timeline and keeps the visible
 * window as two times on it. Charts supply their times through update. Zooming, panning and the
 * presets work out an end and a length in slots, and setRange turns these back into times. The
 * follow flag decides whether a growing timeline carries the window along to its end.
 */
#include "views/charts/LinkedChartViewport.h"

#include "market/series/ChartViewport.h"

#include <QSet>
#include <algorithm>
#include <cmath>

namespace {

constexpr int defaultCount = 240;

}

LinkedChartViewport::LinkedChartViewport(QObject *parent)
    : QObject(parent)
{
}

LinkedChartViewport &LinkedChartViewport::unlinked()
{
    static LinkedChartViewport instance;
    return instance;
}

QStringList LinkedChartViewport::visibleTimes() const
{
    const IndexRange visible = indices(m_timeline);
    return m_timeline.mid(visible.lower, visible.size());
}

IndexRange LinkedChartViewport::indices(const QStringList &times) const
{
    if (!m_range)
        return {};
    return ChartTimeIndex::indices(times, m_range->start, m_range->end);
}

int LinkedChartViewport::panSlots(const ChartTimeRange &origin, double fraction) const
{
    // With 120 slots in the window, a fraction of 0.255 gives 30.6 and moves 30 slots; truncating
    // toward zero treats both directions alike. A product that is not finite must not reach the
    // integer cast.
    const double moved = fraction * double(ChartTimeIndex::indices(m_timeline, origin.start, origin.end).size());
    return std::isfinite(moved) ? int(std::trunc(moved)) : 0;
}

void LinkedChartViewport::update(const QString &symbol, const QStringList &times)
{
    if (times.isEmpty())
        return;
    const auto known = m_sources.constFind(symbol);
    if (known != m_sources.cend() && *known == times)
        return;
    m_sources.insert(symbol, times);

    QSet<QString> unique;
    for (const QStringList &list : std::as_const(m_sources))
        for (const QString &time : list)
            unique.insert(time);
    QStringList merged(unique.cbegin(), unique.cend());
    // The set has no order, while slot lookups need ascending times; text order stands for time
    // order here.
    std::sort(merged.begin(), merged.end());
    if (merged == m_timeline)
        return;
    m_timeline = merged;
    emit timelineChanged();

    // A window that was panned away keeps its times. Without a window, the view goes to the latest
    // slots even if it was not following.
    if (!m_followsLatest && m_range)
        return;
    setFollowsLatest(true);
    setRange(m_timeline.size(), m_count);
}

void LinkedChartViewport::select(Period period, bool intraday)
{
    if (period == m_period && intraday == m_intraday)
        return;
    // Every field first, then the announcements: a chart that re-registers its times from one
    // of them must see the new period and mode, not refill the timeline being cleared.
    m_sources.clear();
    m_timeline.clear();
    m_range.reset();
    m_followsLatest = true;
    m_count = defaultCount;
    m_period = period;
    m_intraday = intraday;
    emit timelineChanged();
    emit rangeChanged();
    emit followsLatestChanged();
    emit periodChanged();
    emit intradayChanged();
}

void LinkedChartViewport::setRange(qsizetype end, qsizetype length)
{
    std::optional<ChartTimeRange> range;
    // An end outside the timeline clears the window. With 500 slots, end 500 and length 240 select
    // slots 260 to 499; a length greater than the end starts at slot 0.
    if (end >= 1 && end <= m_timeline.size()) {
        const qsizetype first = std::max<qsizetype>(end - std::max<qsizetype>(length, 1), 0);
        range = ChartTimeRange{m_timeline[first], m_timeline[end - 1]};
    }
    if (range == m_range)
        return;
    m_range = range;
    emit rangeChanged();
}

void LinkedChartViewport::latest()
{
    setFollowsLatest(true);
    setRange(m_timeline.size(), m_count);
}

void LinkedChartViewport::recent()
{
    m_count = defaultCount;
    setFollowsLatest(true);
    setRange(m_timeline.size(), defaultCount);
}

void LinkedChartViewport::all()
{
    // The present size becomes the count, so if the timeline grows later, the window keeps this
    // many latest slots and drops the oldest.
    m_count = int(std::max<qsizetype>(m_timeline.size(), 1));
    setFollowsLatest(true);
    setRange(m_timeline.size(), m_count);
}

void LinkedChartViewport::zoom(int steps)
{
    if (!m_range || m_timeline.isEmpty())
        return;
    const qsizetype slotCount = m_timeline.size();
    const qsizetype right = ChartTimeIndex::upperBound(m_timeline, m_range->end);
    const qsizetype visible = ChartTimeIndex::indices(m_timeline, m_range->start, m_range->end).size();
    m_count = int(ChartViewport::zoom(double(visible), steps, int(slotCount)));
    // The right edge stays put unless too few slots lie before it. With 500 slots, a right edge of
    // 100 and a new count of 150, the end moves to 150.
    setRange(std::max(right, std::min<qsizetype>(slotCount, m_count)), m_count);
}

void LinkedChartViewport::pan(const ChartTimeRange &origin, int moveBy)
{
    if (m_timeline.isEmpty())
        return;
    const qsizetype total = m_timeline.size();
    // Positions come from the origin, not the current window, so repeated calls during one drag do
    // not add up.
    const qsizetype right = ChartTimeIndex::upperBound(m_timeline, origin.end);
    const qsizetype length =
        std::max<qsizetype>(ChartTimeIndex::indices(m_timeline, origin.start, origin.end).size(), 1);
    m_count = int(length);
    // Positive moves go back in time: from 500 with length 240, moving by 30 ends at 470. The end
    // never drops below the length, so the window keeps its width at the oldest slots.
    const qsizetype end = std::min(std::max(right - moveBy, length), total);
    setFollowsLatest(end == total);
    setRange(end, length);
}

void LinkedChartViewport::setFollowsLatest(bool follows)
{
    if (follows == m_followsLatest)
        return;
    m_followsLatest = follows;
    emit followsLatestChanged();
}
