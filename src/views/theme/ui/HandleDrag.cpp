#include "views/theme/ui/HandleDrag.h"

#include <QMouseEvent>
#include <QWidget>
#include <cmath>
#include <utility>

HandleDrag::HandleDrag(QWidget *handle, QWidget *area, Step moved, Step ended)
    : QObject(handle), m_handle(handle), m_area(area), m_moved(std::move(moved)), m_ended(std::move(ended))
{
    handle->installEventFilter(this);
}

bool HandleDrag::eventFilter(QObject *watched, QEvent *event)
{
    const auto type = event->type();
    if (watched != m_handle ||
        (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease))
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const QPointF location = m_handle->mapTo(m_area, mouse->position());
    if (type == QEvent::MouseButtonPress) {
        if (mouse->button() == Qt::LeftButton)
            m_pressAt = location;
        return false;
    }
    if (!m_pressAt)
        return false;
    if (type == QEvent::MouseMove) {
        const QPointF travel = location - *m_pressAt;
        m_dragging = m_dragging || std::hypot(travel.x(), travel.y()) >= threshold;
        if (m_dragging)
            m_moved(location.y());
        return false;
    }
    if (mouse->button() != Qt::LeftButton)
        return false;
    const bool dragged = std::exchange(m_dragging, false);
    m_pressAt.reset();
    if (dragged)
        m_ended(location.y());
    return false;
}
