/*
 * Lays five child widgets over a window's left, right and bottom rim and turns a left press on one
 * into a resize. The constructor makes the strips and watches the events of the whole application:
 * a resize of the window calls place() at once and again through placeLater(), a change of one of
 * its scroll bars calls placeLater() alone. place() recomputes each strip's rectangle, raises it
 * and cuts the visible scroll bars out of it. The top side has no strip, and so dragged() handles
 * no top edge.
 */
#include "views/monitor/ui/FramelessResizeEdges.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QRegion>
#include <QScrollBar>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <optional>
#include <utility>

namespace {

constexpr int thickness = 5;
constexpr int corner = FramelessResizeEdges::corner;

// Expects one of the five combinations the constructor makes. The corners are matched by equality
// first, so that what is left is a single side.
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
    // QRect::right() is left + width - 1, hence the + 1. A frame at x 100, 400 wide, dragged by 30
    // becomes 370 wide with its left at 500 - 370 = 130. Clamping the width instead of the left
    // keeps the right side still at the minimum too.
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
        // The handle is null until the native window exists. That case and a refused
        // startSystemResize() both fall through to the drag below; when the system accepts, m_drag
        // stays empty and mouseMoveEvent() resizes nothing.
        QWindow *handle = window()->windowHandle();
        if (handle && handle->startSystemResize(m_edges))
            return;
        // Global coordinates, because the strip moves along with the edge it drags. Each move is
        // measured from this one start, so rounding and clamping don't add up over a drag.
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
    // The application's: a scroll bar comes, goes and moves without the window's resizing.
    qApp->installEventFilter(this);
    place();
}

FramelessResizeEdges::~FramelessResizeEdges()
{
    // The window is the strips' parent and may destroy them first; the QPointer is null then, and
    // deleting null does nothing.
    for (const auto &[edges, grip] : std::as_const(m_grips))
        delete grip.data();
}

QWidget *FramelessResizeEdges::grip(Qt::Edges edges) const
{
    // Equality, not a shared bit: the left side alone must not find the left bottom corner.
    for (const auto &[gripEdges, grip] : m_grips)
        if (gripEdges == edges)
            return grip;
    return nullptr;
}

bool FramelessResizeEdges::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // The filter sees events of every object in the application, so the type is tested before any
    // cast. Each path returns false, and the events go on to their receivers.
    if (type != QEvent::Resize && type != QEvent::Move && type != QEvent::Show && type != QEvent::Hide)
        return false;
    if (watched == &m_window && type == QEvent::Resize) {
        // Seen before the window's layout runs: the strips take the new edges now, and leave
        // the scroll bars once those are in their new places.
        place();
        placeLater();
    } else if (auto *bar = qobject_cast<QScrollBar *>(watched); bar && bar->window() == &m_window) {
        placeLater();
    }
    return false;
}

void FramelessResizeEdges::placeLater()
{
    // Requests made while a call is queued join it. The flag drops before place() runs, so a
    // request arising during that pass queues a new one. With `this` as context, the call is
    // dropped if the object goes first.
    if (std::exchange(m_placing, true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_placing = false;
            place();
        },
        Qt::QueuedConnection);
}

// Corners take the ends of the side strips; all stay above the window's content but off its
// scroll bars.
void FramelessResizeEdges::place()
{
    // In a window of 800 x 600 the side strips are 5 x 588, the bottom strip starts at x 12 and is
    // 776 wide, and the corners are 12 x 12 at y 588.
    const int width = m_window.width();
    const int height = m_window.height();
    QRegion bars;
    for (const QScrollBar *bar : m_window.findChildren<QScrollBar *>())
        if (bar->isVisible())
            bars += QRect(bar->mapTo(&m_window, QPoint(0, 0)), bar->size());
    const auto set = [this, &bars](Qt::Edges edges, QRect frame) {
        QWidget *strip = grip(edges);
        if (!strip)
            return;
        strip->setGeometry(frame);
        strip->raise();
        // A mask is in the strip's own coordinates, hence the translation. If a bar covers y 100
        // to 299 of the right strip, the parts above and below it still take the mouse.
        const QRegion free = QRegion(frame).subtracted(bars).translated(-frame.topLeft());
        // An empty mask would be no mask: a strip wholly over a bar goes.
        strip->setVisible(!free.isEmpty());
        // An uncut strip drops its mask, which also removes one left from a bar that has since
        // gone.
        if (free == QRegion(strip->rect()))
            strip->clearMask();
        else
            strip->setMask(free);
    };
    set(Qt::LeftEdge, {0, 0, thickness, height - corner});
    set(Qt::RightEdge, {width - thickness, 0, thickness, height - corner});
    set(Qt::BottomEdge, {corner, height - thickness, width - 2 * corner, thickness});
    set(Qt::LeftEdge | Qt::BottomEdge, {0, height - corner, corner, corner});
    set(Qt::RightEdge | Qt::BottomEdge, {width - corner, height - corner, corner, corner});
}
