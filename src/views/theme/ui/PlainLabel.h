#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <optional>

class QLabel;
class QWidget;

// A one-line label that shows its text as written, never as rich text (names and stamps come
// from the network), in `font` (none: its parent's) and, when given, `colour`.
QLabel *plainLabel(const QString &text, const std::optional<QFont> &font,
                   const std::optional<QColor> &colour = std::nullopt, QWidget *parent = nullptr);
// The colour text is drawn in by `widget` and its children.
void setTextColour(QWidget &widget, const QColor &colour);
