#include "views/theme/ui/TerminalButton.h"

#include "views/theme/Opacity.h"
#include "views/theme/RoundedFill.h"

#include <QEnterEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>

TerminalButton::TerminalButton(QWidget *face, QWidget *parent) : QAbstractButton(parent), m_face(face)
{
    setFocusPolicy(Qt::NoFocus);
    face->setParent(this);
    face->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(face);
    setSizePolicy(face->sizePolicy());
    applyEnabledOpacity();
}

void TerminalButton::paintEvent(QPaintEvent *)
{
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
        setGraphicsEffect(nullptr);
        return;
    }
    auto *effect = new QGraphicsOpacityEffect(this);
    effect->setOpacity(0.4);
    setGraphicsEffect(effect);
}
