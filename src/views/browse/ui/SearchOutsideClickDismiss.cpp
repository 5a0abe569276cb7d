/*
 * Watches the presses of the whole application and closes a visible sheet when one falls outside
 * it. eventFilter() works out how the pressed window relates to the sheet and its parent, and
 * SearchOutsideClick decides from that whether the press passes. Both the filter and the loss of
 * the active state end in close(), which shares m_closing with them.
 */
#include "views/browse/ui/SearchOutsideClickDismiss.h"

#include "views/browse/SearchOutsideClick.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

// The window itself or one it carries (a field's context menu).
bool belongsTo(const QWindow *window, const QWindow *sheet)
{
    // A popup opened from the sheet has the sheet's window among its transient parents, at
    // whatever depth.
    for (; window; window = window->transientParent())
        if (window == sheet)
            return true;
    return false;
}

} // namespace

SearchOutsideClickDismiss::SearchOutsideClickDismiss(QWidget *sheet) : QObject(sheet), m_sheet(sheet)
{
    qApp->installEventFilter(this);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive && m_sheet && m_sheet->isVisible())
            close();
    });
}

SearchOutsideClickDismiss::~SearchOutsideClickDismiss()
{
    qApp->removeEventFilter(this);
}

bool SearchOutsideClickDismiss::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonPress)
        return false;
    // Each press reaches its window first, then the widget: the window decides.
    const auto *window = qobject_cast<QWindow *>(watched);
    // Once a close is queued, further presses go through untouched.
    if (!window || m_closing || !m_sheet || !m_sheet->isVisible())
        return false;
    const auto *press = static_cast<QMouseEvent *>(event);
    if (press->button() != Qt::LeftButton && press->button() != Qt::RightButton)
        return false;
    const QWidget *parent = m_sheet->parentWidget();
    // Without a parent this is null and matches no pressed window, which is known to be non-null
    // here.
    const QWindow *parentWindow = parent ? parent->window()->windowHandle() : nullptr;
    const auto outcome = SearchOutsideClick::of(belongsTo(window, m_sheet->windowHandle()), window == parentWindow,
                                                window->flags().testFlag(Qt::WindowStaysOnTopHint));
    if (outcome == SearchOutsideClick::Outcome::pass)
        return false;
    close();
    return true;
}

void SearchOutsideClickDismiss::close()
{
    if (m_closing)
        return;
    m_closing = true;
    // Queued so that the sheet is not closed inside the delivery of the press; by then it may be
    // gone, hence the second check.
    QTimer::singleShot(0, this, [this] {
        if (m_sheet)
            m_sheet->close();
    });
}
