#include "views/charts/ChartFrameCoalescer.h"

#include <utility>

ChartFrameCoalescer::ChartFrameCoalescer(std::unique_ptr<ChartFrameTimer> timer)
    : m_timer(std::move(timer))
{
}

ChartFrameCoalescer::~ChartFrameCoalescer()
{
    m_timer->stop();
}

void ChartFrameCoalescer::submit(std::function<void()> action)
{
    m_pending = std::move(action);
    if (m_scheduled)
        return;
    m_scheduled = true;
    // The timer dies with the coalescer, so the callback never outlives `this`.
    m_timer->start([this] { flush(); });
}

void ChartFrameCoalescer::flush()
{
    m_timer->stop();
    m_scheduled = false;
    // Fields are cleared first: the action may submit again.
    if (auto action = std::exchange(m_pending, {}))
        action();
}

void ChartFrameCoalescer::cancel()
{
    m_timer->stop();
    m_scheduled = false;
    m_pending = {};
}
