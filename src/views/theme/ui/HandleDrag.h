#pragma once

#include <QObject>
#include <QPointF>
#include <functional>
#include <optional>

class QWidget;

// Reordering by a row's drag handle: a left press on `handle` that travels `threshold` becomes a
// drag; `moved` follows it and `ended` gets the release, both with y in `area`'s coordinates.
// A press released before the threshold is no drag. A drag ended otherwise — another button,
// Escape, the row's menu, the handle hidden, its window deactivated — moves nothing and calls
// `dropped`.
class HandleDrag : public QObject
{
public:
    using Step = std::function<void(double y)>;

    // How far a press travels before it becomes a drag, in px.
    static constexpr double threshold = 5;

    HandleDrag(QWidget *handle, QWidget *area, Step moved, Step ended, std::function<void()> dropped);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void drop();

    QWidget *m_handle;
    QWidget *m_area;
    Step m_moved;
    Step m_ended;
    std::function<void()> m_dropped;
    std::optional<QPointF> m_pressAt;
    bool m_dragging = false;
};
