#pragma once

#include <functional>
#include <memory>

// Calls back once, one display frame after `start`; the frame source of ChartFrameCoalescer.
// Tests substitute frames they fire by hand.
class ChartFrameTimer
{
public:
    virtual ~ChartFrameTimer() = default;
    // Schedules `frame`; a timer already running keeps its original due time.
    virtual void start(std::function<void()> frame) = 0;
    // Unschedules; the frame callback never runs.
    virtual void stop() = 0;

    // A precise 17 ms single-shot timer on the calling thread's event loop.
    static std::unique_ptr<ChartFrameTimer> precise();
};
