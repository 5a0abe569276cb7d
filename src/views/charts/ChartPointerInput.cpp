/*
 * Turns raw presses, moves and wheel events into drag, measurement and zoom callbacks. A press
 * opens a drag and fixes its mode, moves are coalesced per frame, and the release flushes the last
 * move before reporting the end. Wheel deltas add up to whole steps, which a second coalescer
 * delivers together.
 */
#include "views/charts/ChartPointerInput.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double gestureGap = 0.25;
constexpr int maxStepsPerEvent = 4;

} // namespace

ChartPointerInput::ChartPointerInput(const FrameTimers &frames)
    : m_dragFrames(frames())
    , m_zoomFrames(frames())
{
}

bool ChartPointerInput::hits(QPointF position, QSizeF content) const
{
    if (canvasFrame.isEmpty())
        return false;
    return canvasFrame.intersected(QRectF(QPointF(0, 0), content)).contains(position);
}

void ChartPointerInput::press(QPointF position, bool shift, QSizeF content)
{
    // A press while another is open means its release went elsewhere (a dialog): end it first.
    if (m_dragOrigin) {
        m_dragFrames.flush();
        deliverRelease();
    }
    if (!hits(position, content))
        return;
    // Zoom steps still waiting reach the host before the drag starts, so they cannot land in the
    // middle of it.
    m_zoomFrames.flush();
    m_dragOrigin = position.x();
    m_dragLocalX = position.x() - canvasFrame.left();
    // The mode is fixed here, so letting go of Shift during the drag does not change it.
    m_measuring = onMeasure && (measurementEnabled || shift);
    if (m_measuring)
        onMeasure(m_dragLocalX);
    else
        onDrag(0.0);
}

void ChartPointerInput::move(double x)
{
    if (!m_dragOrigin)
        return;
    const double dx = x - *m_dragOrigin;
    m_dragFrames.submit([this, dx] {
        if (!m_measuring)
            onDrag(dx);
        else if (onMeasure)
            onMeasure(m_dragLocalX + dx);
    });
}

void ChartPointerInput::release()
{
    if (!m_dragOrigin)
        return;
    m_dragFrames.flush();
    deliverRelease();
}

void ChartPointerInput::deliverRelease()
{
    // The press is closed before the callback runs, so pressing() is already false inside it.
    m_dragOrigin.reset();
    const bool measuring = std::exchange(m_measuring, false);
    if (measuring && onMeasure)
        onMeasure(std::nullopt);
    else if (!measuring)
        onDrag(std::nullopt);
}

bool ChartPointerInput::wheel(const ChartWheel &wheel, QSizeF content)
{
    if (!hits(wheel.position, content) || std::abs(wheel.delta.y()) <= std::abs(wheel.delta.x()))
        return false;
    // The momentum tail is consumed but adds no steps.
    if (wheel.momentum)
        return true;

    const double d = wheel.delta.y();
    // A new gesture, a pause longer than the gap or a reversed direction drops the leftover
    // fraction.
    if (wheel.began || wheel.timestamp - m_lastEvent > gestureGap || m_accumulated * d < 0)
        m_accumulated = 0;
    m_lastEvent = wheel.timestamp;
    m_accumulated += d;

    const double unit = wheel.precise ? 24 : 1;
    const int steps = int(std::clamp(std::trunc(m_accumulated / unit), double(-maxStepsPerEvent),
                                     double(maxStepsPerEvent)));
    if (steps == 0)
        return true;
    // The remainder carries over: a precise delta of 60 gives 2 steps and leaves 12.
    m_accumulated -= unit * steps;
    m_pendingSteps += steps;
    m_zoomFrames.submit([this] {
        if (const int taken = std::exchange(m_pendingSteps, 0))
            onSteps(taken);
    });
    return true;
}

void ChartPointerInput::stop()
{
    // Cancelled rather than flushed: the host gets the release without the last move.
    m_dragFrames.cancel();
    m_zoomFrames.cancel();
    m_pendingSteps = 0;
    if (m_dragOrigin)
        deliverRelease();
    m_measuring = false;
    m_accumulated = 0;
}

void ChartPointerInput::dismantle()
{
    stop();
    onSteps = [](int) {};
    onDrag = [](std::optional<double>) {};
    onMeasure = nullptr;
}
