/*
 * Filters the native window object rather than its widgets, which is why keys arrive here before
 * Qt hands them to the focused widget. Being shown or reparented makes the monitor look up its
 * window again and move the filter. From then on key presses go to the handler and left clicks may
 * end editing, while the reset of the first focus waits for the window's activation.
 */
#include "views/window/ui/WindowKeyMonitor.h"

#include "views/window/ui/TextInput.h"
#include "views/window/ui/WindowSheet.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWindow>

namespace {

// Leaves out flags such as the keypad one, so a handler can compare modifiers exactly.
constexpr Qt::KeyboardModifiers shortcutModifiers =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

// A modifier pressed on its own changes the modifiers and is no key press of its own.
bool isModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
        return true;
    default:
        return false;
    }
}

} // namespace

WindowKeyMonitor::WindowKeyMonitor(Handler handle, bool clearEditorOnBackgroundClick, QWidget *parent)
    : QWidget(parent), m_handle(std::move(handle)), m_clearEditorOnBackgroundClick(clearEditorOnBackgroundClick)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(0, 0);
    followWindow();
}

WindowKeyMonitor::~WindowKeyMonitor()
{
    // The pointer is null if the window was destroyed first.
    if (m_window)
        m_window->removeEventFilter(this);
}

void WindowKeyMonitor::setHandler(Handler handle)
{
    m_handle = std::move(handle);
}

void WindowKeyMonitor::setClearEditorOnBackgroundClick(bool clear)
{
    // Clicks follow the new value at once; the reset of the first focus was decided when the
    // window was taken up and stays as it was.
    m_clearEditorOnBackgroundClick = clear;
}

bool WindowKeyMonitor::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::ParentChange:
    case QEvent::Show:
        // A window has its QWindow once it has been shown.
        followWindow();
        break;
    case QEvent::WindowActivate:
        if (m_resetPending)
            endEditingLater();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

// Filters the window the monitor now lies in, and only that one.
void WindowKeyMonitor::followWindow()
{
    // Null while the window has not been created; a later Show event finds it.
    QWindow *now = window()->windowHandle();
    if (now == m_window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = now;
    if (!m_window)
        return;
    m_window->installEventFilter(this);
    // Activation focuses the window's first field, so the reset waits for it.
    m_resetPending = m_clearEditorOnBackgroundClick;
    // A window that is already active sends no activation event to start the reset.
    if (m_resetPending && QGuiApplication::focusWindow() == m_window)
        endEditingLater();
}

bool WindowKeyMonitor::acts() const
{
    return QGuiApplication::focusWindow() == m_window && isVisible();
}

bool WindowKeyMonitor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window)
        return false;
    if (event->type() == QEvent::KeyPress && acts())
        return handleKey(*static_cast<QKeyEvent *>(event));
    if (event->type() == QEvent::MouseButtonPress && m_clearEditorOnBackgroundClick && acts())
        endEditingOutsideTextInputs(*static_cast<QMouseEvent *>(event));
    return false;
}

bool WindowKeyMonitor::handleKey(const QKeyEvent &event)
{
    if (isModifierKey(event.key()))
        return false;
    const WindowKey key{event.key(), event.modifiers() & shortcutModifiers, event.text()};
    // A copy: the handler may replace itself or delete this monitor.
    const Handler handle = m_handle;
    // Without a handler nothing is consumed, and the key goes on to the focused widget.
    return handle && handle(key, window());
}

void WindowKeyMonitor::endEditingOutsideTextInputs(const QMouseEvent &event)
{
    QWidget *top = window();
    QWidget *focus = QApplication::focusWidget();
    if (event.button() != Qt::LeftButton || !focus || !isTextInput(focus) || showsSheet(top))
        return;
    // childAt gives the deepest widget, and a press in a text edit hits its viewport, so the
    // parents are searched too. On bare background it gives null and the focus is cleared
    // directly.
    for (QWidget *hit = top->childAt(event.position().toPoint()); hit; hit = hit->parentWidget()) {
        if (isTextInput(hit))
            return;
        if (hit == top)
            break;
    }
    focus->clearFocus();
}

void WindowKeyMonitor::endEditingLater()
{
    // One reset for each window taken up: later activations keep the user's focus.
    m_resetPending = false;
    // Runs after the current event has been delivered, when activation has set its focus; with
    // `this` as context it is dropped if the monitor is deleted first.
    QTimer::singleShot(0, this, [this] {
        QWidget *top = window();
        if (!m_window || showsSheet(top))
            return;
        if (QWidget *focus = top->focusWidget())
            focus->clearFocus();
    });
}
