#include "views/theme/ui/WindowFrame.h"

#include "views/theme/ui/X11Desktop.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {

// A title bar and thin borders, as the common window managers draw them: a little more than
// most, so that a window sized with it before its frame is reported still fits.
constexpr QMargins plausibleFrame(4, 28, 4, 4);

QMargins &lastTitledFrame()
{
    static QMargins frame;
    return frame;
}

// Makes the widget hold the place where the window system has its window. A window manager places
// a mapped window itself, and Qt learns where some time later, or never: a dialog shown without a
// place of its own keeps the one Qt chose for it, wherever the window manager put it.
void learnPlace(QWidget &window)
{
    if (window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    const std::optional<QRect> place = X11Desktop::serverGeometry(window);
    if (place && window.geometry() != *place)
        window.setGeometry(*place);
}

// Makes the platform window of the top-level `window`, as showing it does. winId() alone marks
// the window native, and a native window with a parent makes the parent's other children and
// their ancestors native windows too, each taking the presses over it from the top-level window:
// that is held off, and the mark taken back.
void makeHandle(QWidget &window)
{
    if (!window.isWindow() || window.windowHandle())
        return;
    const bool siblingsKept = QCoreApplication::testAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    window.winId();
    window.setAttribute(Qt::WA_NativeWindow, false);
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings, siblingsKept);
}

QMargins qtFrame(const QWidget &window)
{
    const QWindow *handle = window.windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

// The frame reported around a titled window; none before it is. Where a window manager frames it,
// as the window manager says: Qt may still hold a frame reported before, or one it worked out
// from the windows around ours, a pixel off under some window managers.
std::optional<QMargins> titledFrame(const QWidget &window)
{
    if (X11Desktop::manager() == X11Desktop::Manager::running)
        return X11Desktop::reportedFrame(window);
    const QMargins frame = qtFrame(window);
    return frame.isNull() ? std::nullopt : std::optional(frame);
}

} // namespace

bool isTitledWindow(const QWidget &window)
{
    const Qt::WindowType type = window.windowType();
    return window.isWindow() && !window.windowFlags().testFlag(Qt::FramelessWindowHint) && type != Qt::Popup
        && type != Qt::ToolTip && type != Qt::SplashScreen;
}

QMargins windowFrame(QWidget &window)
{
    if (!window.isWindow())
        return {};
    // The frame of a window made now, on platforms that know it before the window is shown.
    makeHandle(window);
    if (!isTitledWindow(window))
        return qtFrame(window);
    if (const std::optional<QMargins> frame = titledFrame(window)) {
        // Maximised, some window managers draw no borders.
        if (!frame->isNull() && !(window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
            lastTitledFrame() = *frame;
        return *frame;
    }
    if (X11Desktop::manager() == X11Desktop::Manager::none)
        return {};
    if (lastTitledFrame().isNull())
        if (const std::optional<QMargins> answered = X11Desktop::answeredFrame(window))
            lastTitledFrame() = *answered;
    return lastTitledFrame().isNull() ? plausibleFrame : lastTitledFrame();
}

bool frameKnown(QWidget &window)
{
    return !isTitledWindow(window) || titledFrame(window) || X11Desktop::manager() == X11Desktop::Manager::none;
}

FrameAndRoom &FrameAndRoom::of(QWidget &window)
{
    if (auto *reports = window.findChild<FrameAndRoom *>(QString(), Qt::FindDirectChildrenOnly))
        return *reports;
    return *new FrameAndRoom(window);
}

FrameAndRoom::FrameAndRoom(QWidget &window) : QObject(&window), m_window(window)
{
    watchReports();
    window.installEventFilter(this);
    if (window.isVisible())
        watchHandle();
}

// X reports a frame through events Qt turns into nothing a window sees: each of them asks the
// window's reports to look again.
void FrameAndRoom::watchReports()
{
    X11Desktop::Reports *reports = X11Desktop::Reports::instance();
    static QPointer<X11Desktop::Reports> watched;
    if (!reports || watched == reports)
        return;
    watched = reports;
    connect(reports, &X11Desktop::Reports::windowReported, reports, [](WId id) {
        if (QWidget *widget = QWidget::find(id))
            if (auto *told = widget->findChild<FrameAndRoom *>(QString(), Qt::FindDirectChildrenOnly))
                told->recheck();
    });
}

bool FrameAndRoom::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_window) {
        if (event->type() == QEvent::Show) {
            // Each showing is framed anew, by a new window when other flags re-created it.
            m_told.reset();
            watchHandle();
        } else if (event->type() == QEvent::Hide) {
            m_told.reset();
        }
    } else if (watched == m_handle) {
        const QEvent::Type type = event->type();
        if (type == QEvent::Expose || type == QEvent::Move || type == QEvent::Resize)
            recheck();
    }
    return false;
}

void FrameAndRoom::watchHandle()
{
    m_handle = m_window.windowHandle();
    if (m_handle) {
        m_handle->installEventFilter(this);
        connect(m_handle, &QWindow::screenChanged, this, &FrameAndRoom::watchScreen, Qt::UniqueConnection);
    }
    watchScreen();
    recheck();
}

void FrameAndRoom::watchScreen()
{
    if (m_screen)
        disconnect(m_screen, nullptr, this, nullptr);
    m_screen = m_window.screen();
    if (m_screen)
        connect(m_screen, &QScreen::availableGeometryChanged, this, &FrameAndRoom::recheck);
    // Taken to another screen, by the user or the window manager: left where it was taken.
    if (m_told)
        m_told->room = room();
}

QRect FrameAndRoom::room() const
{
    return m_screen ? m_screen->availableGeometry() : QRect();
}

void FrameAndRoom::recheck()
{
    if (m_checkQueued)
        return;
    m_checkQueued = true;
    QMetaObject::invokeMethod(this, &FrameAndRoom::check, Qt::QueuedConnection);
}

void FrameAndRoom::check()
{
    m_checkQueued = false;
    if (!m_handle || !m_handle->isExposed() || !m_window.isVisible())
        return;
    if (!frameKnown(m_window))
        return;
    const Told now{windowFrame(m_window), room()};
    if (m_told == now)
        return;
    learnPlace(m_window);
    m_told = now;
    emit changed();
}
