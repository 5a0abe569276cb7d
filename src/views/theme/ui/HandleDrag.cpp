#include "views/theme/ui/HandleDrag.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <cmath>
#include <utility>

HandleDrag::HandleDrag(QWidget *handle, QWidget *area, Step moved, Step ended, std::function<void()> dropped)
    : QObject(handle), m_handle(handle), m_area(area), m_moved(std::move(moved)), m_ended(std::move(ended)),
      m_dropped(std::move(dropped))
{
    handle->installEventFilter(this);
}

bool HandleDrag::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_handle)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        break;
    case QEvent::KeyPress:
        // Only a drag's hold on the keyboard brings keys here.
        if (static_cast<QKeyEvent *>(event)->key() != Qt::Key_Escape)
            return false;
        drop();
        return true;
    case QEvent::ContextMenu:
    case QEvent::Hide:
    case QEvent::WindowDeactivate:
        drop();
        return false;
    default:
        return false;
    }
    const auto type = event->type();
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const QPointF location = m_handle->mapTo(m_area, mouse->position());
    if (type == QEvent::MouseButtonPress) {
        // Another button while the left one is held ends the drag.
        drop();
        if (mouse->button() == Qt::LeftButton)
            m_pressAt = location;
        return false;
    }
    if (!m_pressAt)
        return false;
    if (type == QEvent::MouseMove) {
        const QPointF travel = location - *m_pressAt;
        if (!m_dragging && std::hypot(travel.x(), travel.y()) >= threshold) {
            m_dragging = true;
            // The handle takes no focus: so Escape reaches it.
            m_handle->grabKeyboard();
        }
        if (m_dragging)
            m_moved(location.y());
        return false;
    }
    if (mouse->button() != Qt::LeftButton)
        return false;
    const bool dragged = std::exchange(m_dragging, false);
    m_pressAt.reset();
    if (dragged) {
        m_handle->releaseKeyboard();
        m_ended(location.y());
    }
    return false;
}

void HandleDrag::drop()
{
    m_pressAt.reset();
    if (!std::exchange(m_dragging, false))
        return;
    m_handle->releaseKeyboard();
    m_dropped();
}
