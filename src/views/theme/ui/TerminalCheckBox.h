#pragma once

#include <QFont>
#include <QPalette>
#include <QString>
#include <optional>

class QCheckBox;

// The style outlines a check box a shade darker than the window: on the dark background the
// box would vanish, leaving a bare label. `colours` with the box outlined in the muted colour.
QPalette checkBoxColours(QPalette colours);

// A check box of the kit, its box drawn whether it is checked or not; in its parent's font
// unless `font` is given.
QCheckBox *terminalCheckBox(const QString &text, const std::optional<QFont> &font = std::nullopt);
