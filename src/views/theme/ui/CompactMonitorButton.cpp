/*
 * Dims the button's face while it is held down; pressed and released share one slot, which reads
 * isDown() to tell them apart.
 */
#include "views/theme/ui/CompactMonitorButton.h"

#include <QGraphicsOpacityEffect>

CompactMonitorButton::CompactMonitorButton(QWidget *face, QWidget *parent) : PlainButton(face, parent)
{
    connect(this, &QAbstractButton::pressed, this, &CompactMonitorButton::showPressed);
    connect(this, &QAbstractButton::released, this, &CompactMonitorButton::showPressed);
}

void CompactMonitorButton::showPressed()
{
    // Clearing the effect also deletes it, since the widget owns it, so each press makes a new
    // one.
    if (!isDown()) {
        face()->setGraphicsEffect(nullptr);
        return;
    }
    auto *effect = new QGraphicsOpacityEffect(face());
    effect->setOpacity(0.65);
    face()->setGraphicsEffect(effect);
}
