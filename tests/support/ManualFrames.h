#pragma once

#include "views/charts/ChartFrameTimer.h"

#include <QList>
#include <algorithm>
#include <functional>
#include <memory>

// Display frames fired by hand. Every timer it hands out registers here while scheduled;
// fire() runs one frame for all of them. Header-only: the timer interface belongs to core.
class ManualFrames
{
public:
    ~ManualFrames()
    {
        for (Timer *timer : std::as_const(m_timers))
            timer->m_frames = nullptr;
    }

    std::unique_ptr<ChartFrameTimer> timer() { return std::make_unique<Timer>(this); }
    std::function<std::unique_ptr<ChartFrameTimer>()> factory()
    {
        return [this] { return timer(); };
    }

    // How many times a frame was scheduled from idle.
    int scheduled() const { return m_scheduled; }
    bool anyPending() const
    {
        return std::any_of(m_timers.cbegin(), m_timers.cend(), [](const Timer *t) { return bool(t->m_frame); });
    }

    void fire()
    {
        const QList<Timer *> timers = m_timers;
        for (Timer *timer : timers)
            if (m_timers.contains(timer) && timer->m_frame)
                std::exchange(timer->m_frame, {})();
    }

private:
    class Timer final : public ChartFrameTimer
    {
    public:
        explicit Timer(ManualFrames *frames)
            : m_frames(frames)
        {
            m_frames->m_timers.append(this);
        }
        ~Timer() override
        {
            if (m_frames)
                m_frames->m_timers.removeOne(this);
        }
        void start(std::function<void()> frame) override
        {
            if (!m_frame && m_frames)
                ++m_frames->m_scheduled;
            m_frame = std::move(frame);
        }
        void stop() override { m_frame = {}; }

        ManualFrames *m_frames;
        std::function<void()> m_frame;
    };

    QList<Timer *> m_timers;
    int m_scheduled = 0;
};
