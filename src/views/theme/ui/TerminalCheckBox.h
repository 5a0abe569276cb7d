#pragma once

#include <QFont>
#include <QPalette>
#include <QString>

class QCheckBox;

// The style outlines a check box a shade darker than the window: on the dark background the
// box would vanish, leaving a bare label. `colours` with the box outlined in the muted colour.
QPalette checkBoxColours(QPalette colours);

// A check box of the kit, its box drawn whether it is checked or not.
QCheckBox *terminalCheckBox(const QString &text, const QFont &font);
