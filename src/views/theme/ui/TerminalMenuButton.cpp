/*
 * Turns a tool button into a menu opener that paints nothing but a highlight behind a child
 * widget. The face ignores the mouse, so hover and press reach the button, which opens its menu at
 * once. event() and the closing of the menu both feed setHovered(), and paintEvent() turns that
 * flag into a fill. The menu starts empty and is reached through QToolButton's menu().
 */
#include "views/theme/ui/TerminalMenuButton.h"

#include "views/theme/Opacity.h"
#include "views/theme/RoundedFill.h"
#include "views/theme/TerminalPalette.h"
#include "views/theme/ui/TerminalControlLabel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>

TerminalMenuButton::TerminalMenuButton(QWidget *parent) : TerminalMenuButton(new TerminalControlLabel, parent)
{
}

TerminalMenuButton::TerminalMenuButton(QWidget *face, QWidget *parent) : QToolButton(parent), m_face(face)
{
    setFocusPolicy(Qt::NoFocus);
    setPopupMode(QToolButton::InstantPopup);
    setAutoRaise(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_face->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_face);
    // Asks Qt for the hover events that event() relies on.
    setAttribute(Qt::WA_Hover);
    auto *menu = new QMenu(this);
    menu->setPalette(terminalPalette());
    connect(menu, &QMenu::aboutToHide, this, [this] { setHovered(false); });
    setMenu(menu);
}

TerminalControlLabel *TerminalMenuButton::face() const
{
    // Decided by type: a face that is not a TerminalControlLabel gives null, so callers with their
    // own face use content().
    return qobject_cast<TerminalControlLabel *>(m_face);
}

QSize TerminalMenuButton::sizeHint() const
{
    return m_face->sizeHint();
}

QSize TerminalMenuButton::minimumSizeHint() const
{
    return m_face->sizeHint();
}

bool TerminalMenuButton::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::HoverEnter:
    // A move counts too: after the closing menu has cleared the flag, a pointer still over the
    // button lights it again at its next move.
    case QEvent::HoverMove:
        setHovered(true);
        break;
    case QEvent::HoverLeave:
        setHovered(false);
        break;
    default:
        break;
    }
    return QToolButton::event(event);
}

void TerminalMenuButton::setHovered(bool hovered)
{
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    update();
}

void TerminalMenuButton::paintEvent(QPaintEvent *)
{
    // The face draws the content; only the feedback is painted here, never an arrow or frame.
    double opacity = 0;
    if (isEnabled() && isDown())
        opacity = 0.1;
    else if (isEnabled() && m_hovered)
        opacity = 0.045;
    if (opacity == 0)
        return;
    QPainter painter(this);
    fillRounded(painter, rect(), 5, white(opacity));
}
