/*
 * Publishes the crosshair position along two paths, delayed for hover and direct for selection.
 * Both end in publish(), which signals only when the position differs.
 */
#include "views/charts/ChartCrosshairState.h"

ChartCrosshairState::ChartCrosshairState(std::unique_ptr<ChartFrameTimer> timer, QObject *parent)
    : QObject(parent)
    , m_frames(std::move(timer))
{
}

void ChartCrosshairState::request(std::optional<int> index, std::optional<QPointF> pointer)
{
    // The coalescer is a member: its pending action dies with this state.
    m_frames.submit([this, position = Position{index, pointer}] { publish(position); });
}

void ChartCrosshairState::select(std::optional<int> index)
{
    // Without this, an older hover request would overwrite the selection a frame later.
    m_frames.cancel();
    publish({index, std::nullopt});
}

void ChartCrosshairState::publish(const Position &position)
{
    if (position == m_position)
        return;
    m_position = position;
    emit positionChanged();
}
