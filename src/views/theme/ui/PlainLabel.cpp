/*
 * Builds one-line labels that show markup as plain characters, and recolours text through the
 * widget's palette.
 */
#include "views/theme/ui/PlainLabel.h"

#include <QLabel>

QLabel *plainLabel(const QString &text, const std::optional<QFont> &font, const std::optional<QColor> &colour,
                   QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(false);
    if (font)
        label->setFont(*font);
    label->setText(text);
    if (colour)
        setTextColour(*label, *colour);
    return label;
}

void setTextColour(QWidget &widget, const QColor &colour)
{
    QPalette palette = widget.palette();
    // Labels draw their text with `WindowText` and buttons with `ButtonText`, so both are set; the
    // other roles keep their colours.
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::ButtonText, colour);
    widget.setPalette(palette);
}
