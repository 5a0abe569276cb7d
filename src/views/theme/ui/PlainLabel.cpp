#include "views/theme/ui/PlainLabel.h"

#include <QLabel>

QLabel *plainLabel(const QString &text, const QFont &font, const std::optional<QColor> &colour)
{
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    if (colour) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, *colour);
        label->setPalette(palette);
    }
    return label;
}
