/*
 * Turns left-button and wheel events of the canvas's top-level window into calls on
 * ChartPointerInput. The filter on the canvas watches show, hide and reparenting to keep a second
 * filter on the current QWindow, whose events go to windowEvent. Before a press or a wheel the
 * canvas frame is refreshed in the window's coordinates, the space in which the event positions
 * are given.
 */
#include "views/charts/ui/ChartScrollZoom.h"

#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

ChartScrollZoom::ChartScrollZoom(QWidget *canvas, const ChartPointerInput::FrameTimers &frames)
    : m_canvas(canvas)
    , m_input(frames)
{
    canvas->installEventFilter(this);
    // The canvas may have no native window yet; windowHandle() is then null, and the later Show
    // event attaches again.
    attach();
}

ChartScrollZoom::~ChartScrollZoom()
{
    if (m_window)
        m_window->removeEventFilter(this);
    if (m_canvas)
        m_canvas->removeEventFilter(this);
    // The filters come off first, so no event filtered here reaches the input once it is
    // dismantled.
    m_input.dismantle();
}

void ChartScrollZoom::attach()
{
    QWindow *window = m_canvas ? m_canvas->window()->windowHandle() : nullptr;
    // An unchanged window returns before stop(), so a repeated Show does not end a press.
    if (window == m_window)
        return;
    // Leaving a window ends a press begun there.
    m_input.stop();
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (m_window)
        m_window->installEventFilter(this);
}

bool ChartScrollZoom::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window)
        return windowEvent(event);
    if (watched == m_canvas) {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::ParentChange:
            attach();
            break;
        case QEvent::Hide:
            // A closed or hidden window never sends the release.
            m_input.stop();
            break;
        default:
            break;
        }
    }
    return false;
}

void ChartScrollZoom::updateCanvasFrame()
{
    const QWidget *top = m_canvas->window();
    m_input.canvasFrame = QRectF(m_canvas->mapTo(top, QPoint(0, 0)), m_canvas->size());
}

bool ChartScrollZoom::windowEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton || !m_canvas || !m_canvas->isVisible())
            return false;
        updateCanvasFrame();
        m_input.press(mouse->position(), mouse->modifiers() & Qt::ShiftModifier, m_window->size());
        return false;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->buttons() & Qt::LeftButton)
            m_input.move(mouse->position().x());
        return false;
    }
    case QEvent::MouseButtonRelease:
        // Unlike a press, a release is passed on even when the canvas is hidden, so a press
        // already begun can end.
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            m_input.release();
        return false;
    case QEvent::Wheel: {
        auto *wheel = static_cast<QWheelEvent *>(event);
        if (!m_canvas || !m_canvas->isVisible())
            return false;
        updateCanvasFrame();
        const bool precise = !wheel->pixelDelta().isNull();
        // Pixel deltas pass unchanged; angle deltas are divided by 120, so a usual notch of 120
        // becomes 1.0 and a finer 30 becomes 0.25.
        const QPointF delta = precise ? QPointF(wheel->pixelDelta()) : QPointF(wheel->angleDelta()) / 120.0;
        return m_input.wheel({wheel->position(), delta, precise, wheel->phase() == Qt::ScrollBegin,
                              wheel->phase() == Qt::ScrollMomentum, double(wheel->timestamp()) / 1000.0},
                             m_window->size());
    }
    default:
        // A double click's extra event: the window got its press as well.
        return false;
    }
}
