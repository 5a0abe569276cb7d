/*
 * Keeps the state of a candle chart and turns inputs and pointer events into a visible window. New
 * inputs pass through adopt(), which prepares the lines and drops the cached frame; changes of the
 * window end in settle(), which realigns measurement and crosshair and emits changed(). An
 * unlinked chart derives its window from m_count and m_historyEnd, a linked one from the
 * viewport's range, whose signals lead back to settle(). frame() computes layout and geometry on
 * demand, so adopt() must have run before anything reads them.
 */
#include "views/charts/CandleChartModel.h"

#include "market/series/ChartViewport.h"
#include "market/theme/Palette.h"
#include "views/charts/CandleDetails.h"
#include "views/charts/CandleRangeDetails.h"
#include "views/charts/ChartTimeIndex.h"
#include "views/charts/MovingAverageColor.h"

#include <algorithm>
#include <cmath>

CandleChartModel::CandleChartModel(CandleChartInputs inputs, std::unique_ptr<ChartFrameTimer> crosshairFrames,
                                   QObject *parent)
    : QObject(parent)
    , m_crosshair(std::move(crosshairFrames))
    , m_crosshairAxis(m_crosshair)
    , m_count(std::max(inputs.defaultCount, 1))
{
    connect(&m_crosshair, &ChartCrosshairState::positionChanged, this, &CandleChartModel::changed);
    connect(&m_measurement, &CandleRangeState::resultChanged, this, &CandleChartModel::changed);
    // The order matters: adopt() sets the lines that layout() needs, and the times are registered
    // before the window is first read, as a linked window comes from the viewport.
    adopt(std::move(inputs));
    registerTimes();
    m_axisTimes = layout().times;
    m_crosshairAxis.follow(m_axisTimes, dragging());
}

LinkedChartViewport &CandleChartModel::viewport() const
{
    return m_inputs.linkedViewport ? *m_inputs.linkedViewport : LinkedChartViewport::unlinked();
}

void CandleChartModel::adopt(CandleChartInputs inputs)
{
    // A symbol without a viewport is dropped, so the stored inputs hold the form that setInputs()
    // compares against.
    if (!inputs.linkedViewport)
        inputs.linkedSymbol.reset();
    m_inputs = std::move(inputs);
    // The pointer refers to the preparation's own list, so it is taken again with each new set of
    // inputs.
    m_lines = &m_preparation.lines(m_inputs.candles, m_inputs.maSettings, m_inputs.indicators);
    m_frame.reset();
    LinkedChartViewport *observed = &viewport();
    // Connections are renewed only when the viewport differs; connecting again to the same one
    // would make each signal arrive twice.
    if (observed != m_observed) {
        if (m_observed)
            disconnect(m_observed, nullptr, this, nullptr);
        m_observed = observed;
        for (const auto signal : {&LinkedChartViewport::timelineChanged, &LinkedChartViewport::rangeChanged,
                                  &LinkedChartViewport::followsLatestChanged})
            connect(observed, signal, this, &CandleChartModel::settle);
        for (const auto signal : {&LinkedChartViewport::periodChanged, &LinkedChartViewport::intradayChanged})
            connect(observed, signal, this, [this] {
                // A chart may match the viewport's period only after this change, so its times are
                // registered before the window is read again.
                registerTimes();
                settle();
            });
        // A host may delete its viewport first: the chart then keeps its own window.
        connect(observed, &QObject::destroyed, this, &CandleChartModel::settle);
    }
}

bool CandleChartModel::setInputs(CandleChartInputs inputs)
{
    // Dropped before the comparison too: otherwise unlinked inputs that carry a symbol would
    // differ from the stored ones each time.
    if (!inputs.linkedViewport)
        inputs.linkedSymbol.reset();
    if (inputs == m_inputs)
        return false;
    // Copied before adopt() replaces the preparation's contents, to tell below whether the times
    // moved.
    const QStringList times = m_preparation.times();
    const bool registration = inputs.linkedViewport != m_inputs.linkedViewport
        || inputs.linkedSymbol != m_inputs.linkedSymbol || inputs.linkedPeriod != m_inputs.linkedPeriod;
    adopt(std::move(inputs));
    if (registration || times != m_preparation.times())
        registerTimes();
    settle();
    return true;
}

void CandleChartModel::setPlotSize(QSizeF size)
{
    if (size == m_plotSize)
        return;
    m_plotSize = size;
    m_frame.reset();
}

const CandleChartModel::Frame &CandleChartModel::frame() const
{
    const IndexRange range = window();
    // The window is compared on each call because a linked range can change without passing
    // through this class; inputs and plot size reset the frame themselves.
    if (!m_frame || m_frame->window != range) {
        CandleAxisLayout axis(m_preparation.times().mid(range.lower, range.size()));
        CandlePlotGeometry g = CandlePlotGeometry::make(m_plotSize, volumeShown(), m_inputs.candles, range, lines(), axis);
        m_frame.emplace(Frame{range, std::move(axis), g});
        ++m_framesComputed;
    }
    return *m_frame;
}

void CandleChartModel::registerTimes()
{
    // Only a chart of the viewport's current period registers, and not in intraday mode: times of
    // another period would not fit the shared timeline.
    if (!linked() || !m_inputs.linkedPeriod || *m_inputs.linkedPeriod != viewport().period() || viewport().intraday())
        return;
    viewport().update(*m_inputs.linkedSymbol, m_preparation.times());
}

void CandleChartModel::settle()
{
    const QStringList times = layout().times;
    // A measurement refers to slots of the old axis, so it cannot outlive a change of the visible
    // times. A change of values alone leaves it in place.
    if (times != m_axisTimes) {
        m_axisTimes = times;
        m_measurement.clear();
    }
    m_crosshairAxis.follow(times, dragging());
    emit changed();
}

qsizetype CandleChartModel::endIndex() const
{
    const QStringList &times = m_preparation.times();
    const qsizetype n = m_inputs.candles.size();
    // The end is exclusive: a candle exactly at the range's end time still counts as visible.
    if (linked() && viewport().range())
        return ChartTimeIndex::upperBound(times, viewport().range()->end);
    if (!m_historyEnd)
        return n;
    qsizetype found = 0;
    // m_historyEnd is the id of the last visible candle. If that id is no longer among the
    // candles, the part before the first '|' is looked up as a time instead.
    const auto known = m_preparation.indexByID().constFind(*m_historyEnd);
    if (known != m_preparation.indexByID().cend())
        found = *known + 1;
    else
        found = ChartTimeIndex::upperBound(times, m_historyEnd->section(u'|', 0, 0));
    // Keeps the window full where there are enough candles: with 500 candles, a count of 240 and a
    // found end of 100, the end becomes 240.
    return std::min(std::max(std::min(n, qsizetype(m_count)), found), n);
}

IndexRange CandleChartModel::window() const
{
    if (linked() && viewport().range())
        return viewport().indices(m_preparation.times());
    const qsizetype end = endIndex();
    // The fractional count is truncated here: 500 candles and a count of 240.7 at the latest end
    // give 260 to 500.
    return {std::max<qsizetype>(end - qsizetype(m_count), 0), end};
}

bool CandleChartModel::browsing() const
{
    // Unlinked, a set history end is what marks browsing; without it the window sticks to the
    // newest candle.
    return linked() ? !viewport().followsLatest() : m_historyEnd.has_value();
}

QList<CandleChartModel::LegendEntry> CandleChartModel::legend() const
{
    QList<LegendEntry> entries;
    for (const IndicatorLine &line : lines())
        entries.append({line.id, maColor(line.colorIndex),
                        line.id + (line.dashed ? QStringLiteral(" · 虚线") : QStringLiteral(" · 实线"))});
    return entries;
}

QString CandleChartModel::countText() const
{
    return QStringLiteral("%1 / %2 根").arg(window().size()).arg(m_inputs.candles.size());
}

QString CandleChartModel::countToolTip()
{
    return QStringLiteral("滚轮缩放至全部可用历史；左右拖动查看历史 K 线。数据范围以Orvel接口为准");
}

QString CandleChartModel::rangeItem(int item) const
{
    if (item == 0)
        return linked() ? QStringLiteral("显示全部合约历史")
                        : QStringLiteral("显示全部（%1 根）").arg(m_inputs.candles.size());
    return QStringLiteral("最近 %1 根").arg(m_inputs.defaultCount);
}

QString CandleChartModel::rangeToolTip() const
{
    return QStringLiteral("显示全部历史 / 恢复最近 %1 根").arg(m_inputs.defaultCount);
}

QString CandleChartModel::rangeAccessibleName()
{
    return QStringLiteral("K 线显示范围");
}

QList<TextLine> CandleChartModel::readout() const
{
    // The measurement takes precedence over the crosshair's candle.
    if (m_measurement.result())
        return CandleRangeDetails::lines(m_measurement.result(), m_inputs.priceDecimals);
    return CandleDetails::lines(m_crosshair.selected(), m_inputs.candles, window(), volumeShown(), lines(), dragging(),
                                m_inputs.priceDecimals);
}

int CandleChartModel::readoutHeight() const
{
    return m_inputs.compact || !lines().isEmpty() ? 44 : 28;
}

bool CandleChartModel::showsEmptyNotice() const
{
    return linked() && window().isEmpty();
}

void CandleChartModel::toggleMeasureMode()
{
    m_measureMode = !m_measureMode;
    if (!m_measureMode)
        m_measurement.clear();
    emit changed();
}

void CandleChartModel::chooseRange(int item)
{
    // For a linked chart the viewport does the work, and its signals bring the chart to settle().
    if (linked()) {
        if (item == 0)
            viewport().all();
        else
            viewport().recent();
        return;
    }
    // At least 1, so that an empty chart still has a valid count when candles arrive.
    m_count = double(std::max<qsizetype>(item == 0 ? m_inputs.candles.size() : m_inputs.defaultCount, 1));
    m_historyEnd.reset();
    settle();
}

void CandleChartModel::showLatest()
{
    if (linked()) {
        viewport().latest();
        return;
    }
    m_historyEnd.reset();
    settle();
}

void CandleChartModel::hover(std::optional<double> x)
{
    // A drag hides the crosshair, since the candles move under the pointer.
    const std::optional<int> slot = x && !dragging() ? geometry().slotAt(*x) : std::nullopt;
    if (!slot) {
        m_crosshair.select(std::nullopt);
        return;
    }
    // The first candle whose position truncates to the slot: the older of two on one slot.
    const QList<double> &positions = layout().positions;
    const auto first = std::lower_bound(positions.cbegin(), positions.cend(), double(*slot));
    std::optional<int> index;
    // The index counts from the start of the window, not of all candles.
    if (first != positions.cend() && int(*first) == *slot)
        index = int(first - positions.cbegin());
    m_crosshair.request(index);
}

void CandleChartModel::zoom(int steps)
{
    // Input on an empty window changes nothing.
    if (dragging() || window().isEmpty())
        return;
    if (linked()) {
        viewport().zoom(steps);
        return;
    }
    m_count = ChartViewport::zoom(m_count, steps, int(m_inputs.candles.size()));
    settle();
}

void CandleChartModel::drag(std::optional<double> dx)
{
    if (!dx) {
        // Both origins are cleared before settle(), so the crosshair is realigned with dragging()
        // already false.
        m_dragStartEnd.reset();
        m_linkedDragOrigin.reset();
        settle();
        return;
    }
    // Copied: the pan below replaces the frame.
    const CandlePlotGeometry g = geometry();
    if (linked()) {
        // The range at the first move is kept for the whole drag: dx is the total distance since
        // the press, so panning from the current range would add it up repeatedly.
        if (!m_linkedDragOrigin)
            m_linkedDragOrigin = viewport().range();
        if (!m_linkedDragOrigin)
            return;
        viewport().pan(*m_linkedDragOrigin, viewport().panSlots(*m_linkedDragOrigin, *dx / g.w));
        settle();
        return;
    }
    const bool began = !m_dragStartEnd;
    // Like the linked origin, the starting end stays fixed until the release.
    if (began)
        m_dragStartEnd = endIndex();
    const qsizetype n = m_inputs.candles.size();
    if (n > 0) {
        const double moved = *dx / g.step;
        // Far beyond any candle count, so the cast stays defined.
        const qsizetype shift = std::isnan(moved) ? 0 : qsizetype(std::clamp(moved, -1e15, 1e15));
        // Moving right shows older candles: from end 500 with step 4, a dx of 40 shifts 10 slots
        // to end 490. The lower bound stops the drag where the oldest full window is shown.
        const qsizetype newEnd = std::max(std::min(n, qsizetype(m_count)), *m_dragStartEnd - shift);
        std::optional<QString> historyEnd;
        // Back at the newest candle no id is kept, so the window follows later candles again.
        // Otherwise the id, unlike an index, still finds its candle when older ones are added in
        // front.
        if (newEnd < n)
            historyEnd = m_inputs.candles[newEnd - 1].id();
        if (historyEnd != m_historyEnd)
            m_historyEnd = historyEnd;
    }
    settle();
}

void CandleChartModel::measure(std::optional<double> x)
{
    if (!x) {
        m_measurement.finish();
        return;
    }
    const IndexRange range = window();
    // Without this an empty window would have no slot to measure from.
    if (range.isEmpty())
        return;
    const CandleAxisLayout &axis = layout();
    const CandlePlotGeometry &g = geometry();
    const double lastSlot = double(std::max<qsizetype>(axis.times.size() - 1, 0));
    const double position = *x / g.step;
    // A pointer beyond either edge counts as the first or last slot, so a measurement can continue
    // outside the plot.
    const int slot = std::isnan(position) ? 0 : int(std::clamp(position, 0.0, lastSlot));
    const qsizetype index = CandleRangeState::nearestIndex(slot, axis.positions);
    if (index < range.size()) {
        // Index and candles are both relative to the window, so the slice must start at
        // range.lower.
        m_measurement.update(index, m_inputs.candles.mid(range.lower, range.size()));
        m_crosshair.select(std::nullopt);
    }
}
