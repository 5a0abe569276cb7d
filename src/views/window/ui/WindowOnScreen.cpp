#include "views/window/ui/WindowOnScreen.h"

#include "views/theme/PopupPlacement.h"
#include "views/theme/ui/PopupOnScreen.h"
#include "views/theme/ui/WindowFrame.h"
#include "views/theme/ui/X11Desktop.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {

const QScreen *screenOf(const QWidget &window)
{
    return window.screen() ? window.screen() : QGuiApplication::primaryScreen();
}

// What `window` holds around `content` (a menu bar): measured where both are laid out, as they are
// when a window is sized, not while the window manager is resizing it.
QSize around(const QWidget &window, const QWidget &content)
{
    return (window.size() - content.size()).expandedTo(QSize(0, 0));
}

void cutContentMinimum(QWidget &window, QWidget &content, const QSize &minimum, const QSize &around, const QRect &room)
{
    content.setMinimumSize(minimum.boundedTo(room.size() - around));
    // The window's own least size follows at once, before anything sizes it.
    if (QLayout *layout = window.layout())
        layout->activate();
}

// Brings a window inside its room each time its frame is reported (at each showing, once framed,
// and when the frame changes) and, once framed, when a panel changes the room.
class FramedFit : public QObject
{
    Q_OBJECT

public:
    static FramedFit &of(QWidget &window)
    {
        if (auto *fit = window.findChild<FramedFit *>(QString(), Qt::FindDirectChildrenOnly))
            return *fit;
        return *new FramedFit(window);
    }

    void keepContentMinimum(QWidget &content, const QSize &minimum, const QSize &around)
    {
        m_content = &content;
        m_minimum = minimum;
        m_around = around;
    }

private:
    explicit FramedFit(QWidget &window) : QObject(&window), m_window(window)
    {
        connect(&FrameAndRoom::of(window), &FrameAndRoom::changed, this, &FramedFit::fit);
    }

    void fit()
    {
        // Maximised, a window manager may draw a thinner frame: a least size cut to fit that one
        // would not let the window back into its room with its usual frame, nor shrink it when
        // the window manager goes back to that frame while the window is still maximised.
        if (m_window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
            return;
        if (m_content)
            cutContentMinimum(m_window, *m_content, m_minimum, m_around, WindowOnScreen::room(m_window));
        const QScreen *screen = screenOf(m_window);
        if (!screen)
            return;
        const QRect available = screen->availableGeometry();
        if (available.contains(m_window.geometry().marginsAdded(windowFrame(m_window))))
            return;
        m_window.resize(m_window.size().boundedTo(WindowOnScreen::room(m_window).size()));
        keepOnScreen(m_window, available);
    }

    QWidget &m_window;
    QPointer<QWidget> m_content;
    QSize m_minimum;
    QSize m_around;
};

// Centres a dialog on its parent window (else on its screen's free area) by its own area, with the
// frame it will have, inside the free area: placed so before it is mapped, it need not move once
// framed. Qt centres it by the frame, which the window system, not knowing the frame yet, takes
// for its own area: its title bar went under a panel or above the screen until the fit moved it.
void placeDialog(QDialog &dialog)
{
    const QWidget *parent = dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr;
    const QScreen *screen = parent ? screenOf(*parent) : screenOf(dialog);
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    const QMargins frame = windowFrame(dialog);
    QRect framed(QPoint(), dialog.size().grownBy(frame));
    framed.moveCenter(parent ? parent->frameGeometry().center() : room.center());
    dialog.setGeometry(keptInside(framed, room).marginsRemoved(frame));
    // Not a place of its own: it is centred again at its next showing, as Qt does.
    dialog.setAttribute(Qt::WA_Moved, false);
}

// Gives every titled window the fit as it is first shown: dialogs and message boxes too, which
// no registry sizes. A dialog is placed once its own showing has sized it (a message box sizes
// itself then), as its window is about to be mapped, unless something else placed it.
class EveryWindowFit : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        if (watched->isWidgetType()) {
            auto &widget = static_cast<QWidget &>(*watched);
            if (isTitledWindow(widget))
                FramedFit::of(widget);
        } else if (watched->isWindowType()) {
            auto *dialog = qobject_cast<QDialog *>(QWidget::find(static_cast<QWindow *>(watched)->winId()));
            if (dialog && isTitledWindow(*dialog) && !dialog->testAttribute(Qt::WA_Moved))
                placeDialog(*dialog);
        }
        return false;
    }
};

} // namespace

QRect WindowOnScreen::room(QWidget &window)
{
    return room(window, windowFrame(window));
}

QRect WindowOnScreen::room(QWidget &window, const QMargins &frame)
{
    const QScreen *screen = screenOf(window);
    return screen ? screen->availableGeometry().marginsRemoved(frame) : window.geometry();
}

void WindowOnScreen::setContentMinimum(QWidget &window, QWidget &content, const QSize &minimum, const QRect &room)
{
    const QSize held = around(window, content);
    FramedFit::of(window).keepContentMinimum(content, minimum, held);
    cutContentMinimum(window, content, minimum, held, room);
}

void WindowOnScreen::resizeWithin(QWidget &window, const QSize &size)
{
    FramedFit::of(window);
    window.resize(size.boundedTo(room(window).size()));
    // Not placed or framed yet: the window manager places it, and the fit follows once it has.
    if (!frameKnown(window) || (!window.isVisible() && X11Desktop::manager() == X11Desktop::Manager::running))
        return;
    if (const QScreen *screen = screenOf(window))
        keepOnScreen(window, screen->availableGeometry());
}

void WindowOnScreen::fitEveryWindow(QObject &owner)
{
    // Asked now, the window manager's answer may be in before the first window is sized.
    X11Desktop::askFrame();
    QCoreApplication::instance()->installEventFilter(new EveryWindowFit(&owner));
}

#include "WindowOnScreen.moc"
