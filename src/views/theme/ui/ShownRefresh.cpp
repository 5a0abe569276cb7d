/*
 * Runs the callback at once or keeps it as a single debt, which the event filter pays on the
 * widget's next show.
 */
#include "views/theme/ui/ShownRefresh.h"

#include <QEvent>
#include <QWidget>

ShownRefresh::ShownRefresh(QWidget &widget, std::function<void()> refresh)
    : QObject(&widget), m_widget(widget), m_refresh(std::move(refresh))
{
    widget.installEventFilter(this);
}

void ShownRefresh::request()
{
    // Several requests while hidden still leave one refresh owed.
    m_owed = !m_widget.isVisible();
    if (!m_owed)
        m_refresh();
}

bool ShownRefresh::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && m_owed) {
        // Cleared before the call, so that a debt made during the refresh is kept.
        m_owed = false;
        m_refresh();
    }
    return QObject::eventFilter(watched, event);
}
