#include "views/theme/ui/DragHold.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <utility>

namespace {

bool isPointer(QEvent::Type type)
{
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick || type == QEvent::MouseMove
        || type == QEvent::MouseButtonRelease;
}

bool isPress(QEvent::Type type)
{
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
}

// The menu a right press opens, sent after the press, to the widget or the window.
bool isPointerMenu(const QEvent &event)
{
    return event.type() == QEvent::ContextMenu
        && static_cast<const QContextMenuEvent &>(event).reason() == QContextMenuEvent::Mouse;
}

// The rest of a cancelled drag's gesture, eaten in every window until no button is held, and
// its last release in every widget: a menu open meanwhile takes a move with a button held as a
// pick and the release as its choice. It outlives the drag's widget, which ending the drag may
// delete.
class CancelledGesture final : public QObject
{
public:
    static void eatRest()
    {
        QCoreApplication *app = QCoreApplication::instance();
        app->installEventFilter(new CancelledGesture(app));
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (isPointerMenu(*event))
            return true;
        if (!isPointer(event->type()))
            return false;
        const auto *mouse = static_cast<const QMouseEvent *>(event);
        // A press with no other button down begins a new gesture: this one ended unseen.
        if (isPress(event->type()) && mouse->buttons() == mouse->button()) {
            finish();
            return false;
        }
        if (mouse->buttons() != Qt::NoButton)
            return true;
        // The last release reaches the window, which lets go of the widget the press went to:
        // else every later move goes to that widget, and hover, tooltips and crosshairs die until
        // the next click. No widget gets it; the window hands it on to one, or to none when that
        // widget is gone, and then the next move ends the gesture.
        if (event->type() == QEvent::MouseButtonRelease && !watched->isWidgetType())
            return false;
        finish();
        return event->type() != QEvent::MouseMove;
    }

private:
    using QObject::QObject;

    void finish()
    {
        QCoreApplication::instance()->removeEventFilter(this);
        deleteLater();
    }
};

} // namespace

DragHold::DragHold(QWidget &holder, std::function<void()> lost) : m_holder(holder), m_lost(std::move(lost)) {}

DragHold::~DragHold()
{
    stop();
}

void DragHold::start()
{
    if (std::exchange(m_held, true))
        return;
    m_buttons = Qt::LeftButton;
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
    if (isPointer(event->type()))
        m_buttons = static_cast<const QMouseEvent *>(event)->buttons();
    const bool escape =
        event->type() == QEvent::KeyPress && static_cast<const QKeyEvent *>(event)->key() == Qt::Key_Escape;
    if (!escape && !takesTheButton(watched, *event))
        return false;
    // The press that ends the drag and Escape do nothing else.
    const bool eaten = escape || isPress(event->type()) || isPointerMenu(*event);
    if (m_buttons != Qt::NoButton)
        CancelledGesture::eatRest();
    stop();
    // Nothing of this may be touched after: ending the drag may delete it.
    m_lost();
    return eaten;
}

bool DragHold::takesTheButton(QObject *watched, const QEvent &event) const
{
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // The left button is let go first, or another one joins it.
        return true;
    case QEvent::MouseMove:
        return !(static_cast<const QMouseEvent &>(event).buttons() & Qt::LeftButton);
    case QEvent::ContextMenu:
        // As the window hands it on: from the keyboard, to the holder, which holds the keys.
        return watched->isWidgetType();
    case QEvent::Show:
        return watched->isWidgetType() && static_cast<const QWidget *>(watched)->windowType() == Qt::Popup;
    case QEvent::Hide:
    case QEvent::WindowDeactivate:
        return watched == m_holder.window();
    default:
        return false;
    }
}
