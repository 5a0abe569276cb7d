#include "views/theme/ui/DragHold.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <utility>

DragHold::DragHold(QWidget &holder, std::function<void()> lost) : m_holder(holder), m_lost(std::move(lost)) {}

DragHold::~DragHold()
{
    stop();
}

void DragHold::start()
{
    if (std::exchange(m_held, true))
        return;
    m_holder.grabKeyboard();
    // What takes the button away reaches other widgets and windows, not the holder.
    QCoreApplication::instance()->installEventFilter(this);
}

void DragHold::stop()
{
    if (!std::exchange(m_held, false))
        return;
    QCoreApplication::instance()->removeEventFilter(this);
    m_holder.releaseKeyboard();
}

bool DragHold::eventFilter(QObject *watched, QEvent *event)
{
    const bool escape =
        event->type() == QEvent::KeyPress && static_cast<const QKeyEvent *>(event)->key() == Qt::Key_Escape;
    if (!escape && !takesTheButton(watched, *event))
        return false;
    stop();
    m_lost();
    return escape;
}

bool DragHold::takesTheButton(QObject *watched, const QEvent &event) const
{
    switch (event.type()) {
    case QEvent::MouseButtonPress:
        // The left button is let go first, or another one joins it.
        return true;
    case QEvent::MouseMove:
        return !(static_cast<const QMouseEvent &>(event).buttons() & Qt::LeftButton);
    case QEvent::Show:
        return watched->isWidgetType() && static_cast<const QWidget *>(watched)->windowType() == Qt::Popup;
    case QEvent::Hide:
    case QEvent::WindowDeactivate:
        return watched == m_holder.window();
    default:
        return false;
    }
}
