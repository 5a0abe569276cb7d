#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QPoint>
#include <QWidget>

// A left-button event on a dragged row's handle at `point` of the list content.
template <typename Row>
void handleMouse(Row &row, QEvent::Type type, const QPoint &point)
{
    QWidget *handle = row.handle();
    const QPointF local = handle->mapFrom(row.parentWidget(), point);
    QMouseEvent event(type, local, handle->mapToGlobal(local), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &event);
}
