#pragma once

#include "views/theme/ui/DragHold.h"
#include "views/theme/ui/ScrollUnderDrag.h"

#include <QObject>
#include <QPointF>
#include <functional>
#include <optional>

class QScrollArea;
class QWidget;

// Reordering by a row's drag handle: a left press on `handle` that travels `threshold` becomes a
// drag; `moved` follows it and `ended` gets the release, both with y in the coordinates of
// `list`'s content, where the rows lie. `moved` also follows the list scrolling under a still
// pointer. A press released before the threshold is no drag. A drag ended otherwise — Escape, or
// whatever takes the left button away (`DragHold`): the row's menu, another button, its window
// hidden or deactivated — moves nothing and calls `dropped`. The handle may hide while it drags:
// a list hides the rows it scrolls away, and the drag goes on.
class HandleDrag : public QObject
{
public:
    using Step = std::function<void(double y)>;

    // How far a press travels before it becomes a drag, in px.
    static constexpr double threshold = 5;

    HandleDrag(QWidget *handle, QScrollArea &list, Step moved, Step ended, std::function<void()> dropped);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void start();
    void end();
    void drop();

    QWidget *m_handle;
    QWidget *m_area;
    Step m_moved;
    Step m_ended;
    std::function<void()> m_dropped;
    DragHold m_hold;
    ScrollUnderDrag m_scrolling;
    std::optional<QPointF> m_pressAt;
    // Where the pointer last was, on the screen.
    QPointF m_pointer;
    bool m_dragging = false;
};
