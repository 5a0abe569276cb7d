/*
 * Turns how deep the pointer is in an edge band into a signed step that a repeating timer adds to
 * the vertical scroll bar. `follow` sets the step and starts or stops the timer; `step` runs on
 * each tick until the bar reaches its end.
 */
#include "views/theme/ui/EdgeAutoScroll.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <algorithm>

namespace {

constexpr int margin = 24;
constexpr int slowest = 4;
constexpr int fastest = 40;

} // namespace

EdgeAutoScroll::EdgeAutoScroll(QAbstractScrollArea &area) : QObject(&area), m_area(area)
{
    m_timer.setInterval(30);
    connect(&m_timer, &QTimer::timeout, this, &EdgeAutoScroll::step);
}

void EdgeAutoScroll::follow(const QPoint &pointer)
{
    const int height = m_area.viewport()->height();
    const int intoTop = margin - pointer.y();
    const int intoBottom = pointer.y() - (height - margin);
    // At y = 10 the pointer is 14 px into the top band, so each tick scrolls up by 14; 1 px in
    // still gives 4, and y = -100 gives no more than 40.
    if (intoTop > 0)
        m_step = -std::clamp(intoTop, slowest, fastest);
    else if (intoBottom > 0)
        m_step = std::clamp(intoBottom, slowest, fastest);
    else
        m_step = 0;
    // A timer already running is left alone: starting it again would restart its interval, and
    // steady pointer moves could put off the tick.
    if (m_step == 0 || atEnd())
        m_timer.stop();
    else if (!m_timer.isActive())
        m_timer.start();
}

void EdgeAutoScroll::stop()
{
    m_step = 0;
    m_timer.stop();
}

void EdgeAutoScroll::step()
{
    QScrollBar *bar = m_area.verticalScrollBar();
    bar->setValue(bar->value() + m_step);
    if (atEnd())
        stop();
}

bool EdgeAutoScroll::atEnd() const
{
    const QScrollBar *bar = m_area.verticalScrollBar();
    return bar->value() == (m_step < 0 ? bar->minimum() : bar->maximum());
}
