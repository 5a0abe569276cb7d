/*
 * Passes the vertical scroll bar's value changes on to the callback between follow() and stop(), a
 * pair that can be repeated.
 */
#include "views/theme/ui/ScrollUnderDrag.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <utility>

ScrollUnderDrag::ScrollUnderDrag(QAbstractScrollArea &list, std::function<void()> scrolled)
    : m_list(list), m_scrolled(std::move(scrolled))
{
}

void ScrollUnderDrag::follow()
{
    // A live connection tests true, so a second follow() does not connect twice; after stop() it
    // tests false.
    if (!m_following)
        m_following = connect(m_list.verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { m_scrolled(); });
}

void ScrollUnderDrag::stop()
{
    disconnect(m_following);
}
