/*
 * Draws a closed drop-down and, on a click, fills its menu afresh from the options. The text shown
 * and the selection are separate state: neither setter touches the other, and a user's choice
 * updates only the selection, so the caller must use setValueText() to change what is displayed.
 * The signal goes out after the new value is stored, so selection() is already current in its
 * handlers.
 */
#include "views/theme/ui/TerminalSelectionMenu.h"

#include "views/theme/LiteralText.h"
#include "views/theme/Opacity.h"
#include "views/theme/RoundedFill.h"
#include "views/theme/Symbol.h"
#include "views/theme/TerminalPalette.h"
#include "views/theme/TerminalTypography.h"

#include <QMenu>
#include <QPainter>

namespace {

constexpr int padding = 9;
constexpr int gap = 8;
constexpr int chevron = 9;

} // namespace

TerminalSelectionMenu::TerminalSelectionMenu(const QString &title, const QList<Option> &options, QWidget *parent)
    : QAbstractButton(parent), m_options(options), m_menu(new QMenu(this))
{
    setFont(TerminalTypography::control());
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFixedHeight(28);
    setAccessibleName(title);
    m_menu->setPalette(terminalPalette());
    connect(this, &QAbstractButton::clicked, this, &TerminalSelectionMenu::openMenu);
}

void TerminalSelectionMenu::setValueText(const QString &value)
{
    m_value = value;
    setAccessibleDescription(value);
    updateGeometry();
    update();
}

void TerminalSelectionMenu::setSelection(const QVariant &value)
{
    m_selection = value;
}

QSize TerminalSelectionMenu::sizeHint() const
{
    // The text plus 9 + 8 + 9 + 9 = 35: a value 60 wide asks for 95. paintEvent() takes the same
    // 35 off again, which leaves 60 for the text; at a width of 80 it has 45 and elides.
    return QSize(padding + fontMetrics().horizontalAdvance(m_value) + gap + chevron + padding, 28);
}

QSize TerminalSelectionMenu::minimumSizeHint() const
{
    return QSize(padding + gap + chevron + padding, 28);
}

void TerminalSelectionMenu::openMenu()
{
    // Deletes the previous actions, which the menu owns, and their connections with them. Building
    // at each opening lets the ticks follow a selection set since the last one.
    m_menu->clear();
    for (const Option &option : m_options) {
        QAction *action = m_menu->addAction(literalMenuText(option.second));
        action->setCheckable(true);
        action->setChecked(option.first == m_selection);
        connect(action, &QAction::triggered, this, [this, value = option.first] {
            const bool changed = value != m_selection;
            m_selection = value;
            if (changed)
                emit selectionChanged(value);
        });
    }
    // popup() returns at once; the choice arrives later through triggered.
    m_menu->popup(mapToGlobal(QPoint(0, height())));
}

void TerminalSelectionMenu::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    fillRounded(painter, rect(), 5, white(0.07));

    const QColor colour = white(0.88);
    const QRect text(padding, 0, std::max(0, width() - 2 * padding - gap - chevron), height());
    painter.setPen(colour);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     fontMetrics().elidedText(m_value, Qt::ElideRight, text.width()));
    const QRectF glyph(width() - padding - chevron, (height() - chevron) / 2.0, chevron, chevron);
    paintSymbol(painter, Symbol::chevronDown, glyph, colour);
}
