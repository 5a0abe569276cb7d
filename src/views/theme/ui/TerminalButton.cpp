/*
 * Turns a face widget into a button that fills itself with the face and adds the hover, press and
 * disabled looks. The face lets mouse events through, so the button gets them and must itself find
 * the tool tip of the element under the pointer. Hover and press are painted on the button, behind
 * the face; the disabled look is an effect over both.
 */
#include "views/theme/ui/TerminalButton.h"

#include "views/theme/Opacity.h"
#include "views/theme/RoundedFill.h"

#include <QEnterEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

TerminalButton::TerminalButton(QWidget *face, QWidget *parent) : QAbstractButton(parent), m_face(face)
{
    setFocusPolicy(Qt::NoFocus);
    face->setParent(this);
    face->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(face);
    // Copied once, so that layouts treat the button as they would the face.
    setSizePolicy(face->sizePolicy());
    // Under a disabled parent the button is disabled from the start, and changeEvent() of this
    // class is not reached during the base's construction.
    applyEnabledOpacity();
}

bool TerminalButton::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        if (const QWidget *element = faceToolTipAt(help->pos())) {
            // The rectangle is the element's, in button coordinates: the tip goes away when the
            // pointer leaves that element, even if it is still on the button.
            QToolTip::showText(help->globalPos(), element->toolTip(), this,
                               QRect(element->mapTo(this, QPoint(0, 0)), element->size()));
            return true;
        }
    }
    // With no tip in the face, the button's own tool tip applies.
    return QAbstractButton::event(event);
}

// Walks down from the face through the topmost visible child under the point. The deepest tip on
// that path wins, and an element without one leaves its container's tip in force. Siblings covered
// by the topmost child are not searched.
const QWidget *TerminalButton::faceToolTipAt(const QPoint &position) const
{
    const QWidget *found = nullptr;
    const QWidget *current = m_face;
    QPoint at = m_face->mapFrom(this, position);
    while (current && current->rect().contains(at)) {
        if (!current->toolTip().isEmpty())
            found = current;
        const QWidget *inner = nullptr;
        const QObjectList &children = current->children();
        // The last child is drawn on top.
        for (auto child = children.crbegin(); child != children.crend() && !inner; ++child) {
            const auto *widget = qobject_cast<const QWidget *>(*child);
            if (widget && !widget->isWindow() && widget->isVisible() && widget->geometry().contains(at))
                inner = widget;
        }
        // `at` is kept in the coordinates of the widget examined next.
        if (inner)
            at = inner->mapFromParent(at);
        // Null when no child lies under the point, which ends the walk.
        current = inner;
    }
    return found;
}

void TerminalButton::paintEvent(QPaintEvent *)
{
    double opacity = 0;
    // A press outranks hover, and a disabled button shows neither.
    if (isEnabled() && isDown())
        opacity = 0.1;
    else if (isEnabled() && m_hovered)
        opacity = 0.045;
    if (opacity == 0)
        return;
    QPainter painter(this);
    fillRounded(painter, rect(), 5, white(opacity));
}

void TerminalButton::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void TerminalButton::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void TerminalButton::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange)
        applyEnabledOpacity();
    QAbstractButton::changeEvent(event);
}

// The whole button, face included, fades as one.
void TerminalButton::applyEnabledOpacity()
{
    if (isEnabled()) {
        // Qt deletes the old effect when another, or null, is set, so none is kept or freed here.
        setGraphicsEffect(nullptr);
        return;
    }
    auto *effect = new QGraphicsOpacityEffect(this);
    effect->setOpacity(0.4);
    setGraphicsEffect(effect);
}
