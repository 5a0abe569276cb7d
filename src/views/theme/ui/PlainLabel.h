#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QWidget;

// A one-line label that shows its text as written (never as markup), in `font` and `colour`.
QLabel *plainLabel(const QString &text, const QFont &font, const QColor &colour, QWidget *parent = nullptr);
// The colour text is drawn in by `widget` and its children.
void setTextColour(QWidget &widget, const QColor &colour);
