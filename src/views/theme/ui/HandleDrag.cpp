/*
 * Watches a handle's mouse events and turns a left press into a drag once it has travelled far
 * enough. `m_pressAt` marks a press that may become a drag, `m_dragging` a drag under way. A drag
 * finishes through `end` and `m_ended` on the left release, or through `drop` and `m_dropped` when
 * it is lost.
 */
#include "views/theme/ui/HandleDrag.h"

#include <QMouseEvent>
#include <QScrollArea>
#include <cmath>
#include <utility>

// `list` must have its content widget by now, since it is read once, here.
HandleDrag::HandleDrag(QWidget *handle, QScrollArea &list, Step moved, Step ended, std::function<void()> dropped)
    : QObject(handle), m_handle(handle), m_area(list.widget()), m_moved(std::move(moved)), m_ended(std::move(ended)),
      m_dropped(std::move(dropped)), m_hold(*handle, [this] { drop(); }),
      m_scrolling(list, [this] { m_moved(m_area->mapFromGlobal(m_pointer).y()); })
{
    handle->installEventFilter(this);
}

bool HandleDrag::eventFilter(QObject *watched, QEvent *event)
{
    const auto type = event->type();
    if (watched != m_handle
        || (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease))
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const QPointF location = m_handle->mapTo(m_area, mouse->position());
    m_pointer = mouse->globalPosition();
    if (type == QEvent::MouseButtonPress) {
        // Another button while the left one is held ends the drag.
        drop();
        if (mouse->button() == Qt::LeftButton)
            m_pressAt = location;
        return false;
    }
    // After a drop there is no press left, so the rest of that gesture is ignored.
    if (!m_pressAt)
        return false;
    if (type == QEvent::MouseMove) {
        const QPointF travel = location - *m_pressAt;
        // A travel of (3, 4) is 5 px long and starts the drag; the same move is then reported
        // below.
        if (!m_dragging && std::hypot(travel.x(), travel.y()) >= threshold)
            start();
        if (m_dragging)
            m_moved(location.y());
        return false;
    }
    if (mouse->button() != Qt::LeftButton)
        return false;
    // Read before `end` clears it. The state is reset before the callback runs, so the callback
    // finds no drag under way.
    const bool dragged = m_dragging;
    end();
    if (dragged)
        m_ended(location.y());
    return false;
}

void HandleDrag::start()
{
    m_dragging = true;
    m_hold.start();
    m_scrolling.follow();
}

void HandleDrag::end()
{
    m_pressAt.reset();
    m_dragging = false;
    m_hold.stop();
    m_scrolling.stop();
}

void HandleDrag::drop()
{
    const bool dragged = m_dragging;
    end();
    if (dragged)
        m_dropped();
}
