#include "views/monitor/ui/FramelessResizeEdges.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <optional>

namespace {

constexpr int thickness = 5;
constexpr int corner = 12;

Qt::CursorShape cursorFor(Qt::Edges edges)
{
    if (edges == (Qt::RightEdge | Qt::BottomEdge))
        return Qt::SizeFDiagCursor;
    if (edges == (Qt::LeftEdge | Qt::BottomEdge))
        return Qt::SizeBDiagCursor;
    return edges == Qt::BottomEdge ? Qt::SizeVerCursor : Qt::SizeHorCursor;
}

// The frame after dragging `edges` by `delta`: the opposite sides stay.
QRect dragged(const QRect &frame, Qt::Edges edges, QPoint delta, QSize minimum)
{
    QRect result = frame;
    if (edges & Qt::RightEdge)
        result.setWidth(std::max(frame.width() + delta.x(), minimum.width()));
    if (edges & Qt::LeftEdge)
        result.setLeft(frame.right() + 1 - std::max(frame.width() - delta.x(), minimum.width()));
    if (edges & Qt::BottomEdge)
        result.setHeight(std::max(frame.height() + delta.y(), minimum.height()));
    return result;
}

class Grip final : public QWidget
{
public:
    Grip(Qt::Edges edges, QWidget &window) : QWidget(&window), m_edges(edges)
    {
        setCursor(cursorFor(edges));
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton)
            return QWidget::mousePressEvent(event);
        QWindow *handle = window()->windowHandle();
        if (handle && handle->startSystemResize(m_edges))
            return;
        m_drag = Drag{event->globalPosition().toPoint(), window()->geometry()};
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (!m_drag)
            return QWidget::mouseMoveEvent(event);
        QWidget *frame = window();
        frame->setGeometry(dragged(m_drag->frame, m_edges, event->globalPosition().toPoint() - m_drag->from,
                                   frame->minimumSize()));
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton)
            m_drag.reset();
        QWidget::mouseReleaseEvent(event);
    }

private:
    struct Drag
    {
        QPoint from;
        QRect frame;
    };

    Qt::Edges m_edges;
    std::optional<Drag> m_drag;
};

} // namespace

FramelessResizeEdges::FramelessResizeEdges(QWidget &window) : m_window(window)
{
    for (const Qt::Edges edges : {Qt::Edges(Qt::LeftEdge), Qt::Edges(Qt::RightEdge), Qt::Edges(Qt::BottomEdge),
                                  Qt::LeftEdge | Qt::BottomEdge, Qt::RightEdge | Qt::BottomEdge}) {
        auto *grip = new Grip(edges, window);
        grip->show();
        m_grips.append({edges, grip});
    }
    window.installEventFilter(this);
    place();
}

FramelessResizeEdges::~FramelessResizeEdges()
{
    for (const auto &[edges, grip] : std::as_const(m_grips))
        delete grip.data();
}

QWidget *FramelessResizeEdges::grip(Qt::Edges edges) const
{
    for (const auto &[gripEdges, grip] : m_grips)
        if (gripEdges == edges)
            return grip;
    return nullptr;
}

bool FramelessResizeEdges::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_window && event->type() == QEvent::Resize)
        place();
    return false;
}

// Corners take the ends of the side strips; all stay above the window's content.
void FramelessResizeEdges::place()
{
    const int width = m_window.width();
    const int height = m_window.height();
    const auto set = [this](Qt::Edges edges, QRect frame) {
        if (QWidget *strip = grip(edges)) {
            strip->setGeometry(frame);
            strip->raise();
        }
    };
    set(Qt::LeftEdge, {0, 0, thickness, height - corner});
    set(Qt::RightEdge, {width - thickness, 0, thickness, height - corner});
    set(Qt::BottomEdge, {corner, height - thickness, width - 2 * corner, thickness});
    set(Qt::LeftEdge | Qt::BottomEdge, {0, height - corner, corner, corner});
    set(Qt::RightEdge | Qt::BottomEdge, {width - corner, height - corner, corner, corner});
}
