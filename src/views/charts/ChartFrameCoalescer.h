#pragma once

#include "views/charts/ChartFrameTimer.h"

#include <functional>
#include <memory>

// Last wins, at most one per frame: a burst of submissions runs only its newest action,
// one frame after the burst's first submission. No timer runs while nothing is pending.
// Destroying the coalescer drops what is pending.
class ChartFrameCoalescer
{
public:
    explicit ChartFrameCoalescer(std::unique_ptr<ChartFrameTimer> timer = ChartFrameTimer::precise());
    ~ChartFrameCoalescer();
    ChartFrameCoalescer(const ChartFrameCoalescer &) = delete;
    ChartFrameCoalescer &operator=(const ChartFrameCoalescer &) = delete;

    void submit(std::function<void()> action);
    // Runs the pending action now, if any, and unschedules the frame.
    void flush();
    // Drops the pending action; nothing runs.
    void cancel();

private:
    std::unique_ptr<ChartFrameTimer> m_timer;
    std::function<void()> m_pending;
    bool m_scheduled = false;
};
