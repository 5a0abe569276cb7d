#pragma once

#include <QObject>
#include <functional>

class QAbstractScrollArea;

// A list that scrolls under a drag: while followed, `scrolled` is called each time the list
// scrolls, however it scrolls — the wheel, the keys, the drag held at an edge, the list made
// shorter. The rows move under a still pointer, and the drag follows them as it follows the
// pointer: its drop bar always shows where a release would drop.
class ScrollUnderDrag : public QObject
{
public:
    ScrollUnderDrag(QAbstractScrollArea &list, std::function<void()> scrolled);

    void follow();
    void stop();

private:
    QAbstractScrollArea &m_list;
    std::function<void()> m_scrolled;
    QMetaObject::Connection m_following;
};
