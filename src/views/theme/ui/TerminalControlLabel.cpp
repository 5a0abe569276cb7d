/*
 * Lays out an icon, a title and a key cap in one row and tints the first two with a single colour.
 * The parts exist from construction and start hidden; the setters fill them, show or hide them,
 * and then announce the new size. Whether a part is set is kept only in its hidden flag, which the
 * getters read back. Colour goes through applyColour(), while the active background is painted
 * beneath the children.
 */
#include "views/theme/ui/TerminalControlLabel.h"

#include "market/theme/Palette.h"
#include "views/theme/Opacity.h"
#include "views/theme/RoundedFill.h"
#include "views/theme/TerminalTypography.h"
#include "views/theme/ui/ShortcutHint.h"
#include "views/theme/ui/SymbolView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

TerminalControlLabel::TerminalControlLabel(QWidget *parent)
    : QWidget(parent),
      m_icon(new SymbolView(Symbol::star, QSize(14, 14), 12, this)),
      m_title(new QLabel(this)),
      m_keys(new ShortcutHint(QString(), this)),
      m_foreground(white(0.85))
{
    setFont(TerminalTypography::control());
    m_title->setTextFormat(Qt::PlainText);
    m_title->setWordWrap(false);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(7, 0, 7, 0);
    row->setSpacing(5);
    row->addWidget(m_icon, 0, Qt::AlignVCenter);
    row->addWidget(m_title, 0, Qt::AlignVCenter);
    row->addWidget(m_keys, 0, Qt::AlignVCenter);
    m_icon->hide();
    m_title->hide();
    m_keys->hide();
    setFixedHeight(28);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    applyColour();
}

// An empty string is not the same as nullopt: it leaves an empty label showing, and title() then
// returns an empty string.
void TerminalControlLabel::setTitle(const std::optional<QString> &title)
{
    m_title->setText(title.value_or(QString()));
    m_title->setVisible(title.has_value());
    updateGeometry();
}

void TerminalControlLabel::setIcon(std::optional<Symbol> icon)
{
    if (icon)
        m_icon->setSymbol(*icon);
    m_icon->setVisible(icon.has_value());
    updateGeometry();
}

void TerminalControlLabel::setKeys(const std::optional<QString> &keys)
{
    m_keys->setKeys(keys.value_or(QString()));
    m_keys->setVisible(keys.has_value());
    updateGeometry();
}

void TerminalControlLabel::setActive(bool active)
{
    m_active = active;
    applyColour();
    // applyColour() recolours the children; the background belongs to this widget and needs its
    // own repaint.
    update();
}

void TerminalControlLabel::setForeground(const QColor &colour)
{
    m_foreground = colour;
    applyColour();
}

std::optional<QString> TerminalControlLabel::title() const
{
    // isHidden() and not !isVisible(): a part that has been set would count as invisible until the
    // window is shown.
    return m_title->isHidden() ? std::nullopt : std::optional(m_title->text());
}

std::optional<Symbol> TerminalControlLabel::icon() const
{
    return m_icon->isHidden() ? std::nullopt : std::optional(m_icon->symbol());
}

QSize TerminalControlLabel::sizeHint() const
{
    // The layout's hint includes the margins: a lone icon 14 wide gives 7 + 14 + 7 = 28. With
    // nothing shown the margins alone give 14, and the floor lifts that to 28.
    return QSize(std::max(28, QWidget::sizeHint().width()), 28);
}

QSize TerminalControlLabel::minimumSizeHint() const
{
    return sizeHint();
}

void TerminalControlLabel::applyColour()
{
    // Active overrides the foreground without overwriting it, so deactivating brings back the
    // colour last set.
    const QColor colour = m_active ? Palette::accent() : m_foreground;
    m_icon->setColour(colour);
    QPalette palette = m_title->palette();
    palette.setColor(QPalette::WindowText, colour);
    m_title->setPalette(palette);
}

void TerminalControlLabel::paintEvent(QPaintEvent *)
{
    if (!m_active)
        return;
    QPainter painter(this);
    fillRounded(painter, rect(), 5, faded(Palette::accent(), 0.08));
}
