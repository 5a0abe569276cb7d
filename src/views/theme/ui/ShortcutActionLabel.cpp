/*
 * Lays out the icon, the title and the key cap in one row and leaves out the icon or title when it
 * is absent. The layout supplies the natural size; the two size hints raise its height to 24 and
 * hold the minimum width at the full hint.
 */
#include "views/theme/ui/ShortcutActionLabel.h"

#include "views/theme/TerminalTypography.h"
#include "views/theme/ui/ShortcutHint.h"
#include "views/theme/ui/SymbolView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <algorithm>

ShortcutActionLabel::ShortcutActionLabel(std::optional<QString> title, std::optional<Symbol> icon,
                                         const QString &keys, QWidget *parent)
    : QWidget(parent)
{
    // The title label inherits this font; the key cap sets its own.
    setFont(TerminalTypography::control());
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    if (icon)
        row->addWidget(new SymbolView(*icon, QSize(16, 16), 13, this), 0, Qt::AlignVCenter);
    if (title) {
        auto *label = new QLabel(*title, this);
        // A title with markup characters, such as "<b>", is shown as typed.
        label->setTextFormat(Qt::PlainText);
        row->addWidget(label, 0, Qt::AlignVCenter);
    }
    row->addWidget(new ShortcutHint(keys, this), 0, Qt::AlignVCenter);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
}

QSize ShortcutActionLabel::sizeHint() const
{
    // A layout hint of 60 by 18 becomes 60 by 24; the width is untouched.
    return QWidget::sizeHint().expandedTo(QSize(0, 24));
}

// Never narrower than all of its content; the height follows the host from 24 up.
QSize ShortcutActionLabel::minimumSizeHint() const
{
    return QSize(sizeHint().width(), std::max(24, QWidget::minimumSizeHint().height()));
}
