/*
 * Implements the frame timer with a single-shot QTimer that holds one callback at a time. A later
 * start() replaces the callback but not the due time.
 */
#include "views/charts/ChartFrameTimer.h"

#include <QTimer>

namespace {

class PreciseFrameTimer final : public ChartFrameTimer
{
public:
    PreciseFrameTimer()
    {
        m_timer.setSingleShot(true);
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(17);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            // The field is emptied before the call, so the callback may itself call start() or
            // stop().
            if (m_frame)
                std::exchange(m_frame, {})();
        });
    }

    void start(std::function<void()> frame) override
    {
        m_frame = std::move(frame);
        if (!m_timer.isActive())
            m_timer.start();
    }

    void stop() override
    {
        m_timer.stop();
        m_frame = {};
    }

private:
    QTimer m_timer;
    std::function<void()> m_frame;
};

} // namespace

std::unique_ptr<ChartFrameTimer> ChartFrameTimer::precise()
{
    return std::make_unique<PreciseFrameTimer>();
}
