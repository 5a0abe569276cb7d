/*
 * Lays out and paints a compact control's face from one Fields value. The child widgets are made
 * once in the constructor, and applyFields then shows, hides and recolours them whenever setFields
 * brings a different value. Hover arrives by two paths, the label's own events and an event filter
 * on its parent, and both end in setHovered. paintEvent draws just the plate and its border, from
 * the fields and the hover state; the children draw the content above it.
 */
#include "views/theme/ui/CompactControlLabel.h"

#include "market/theme/Palette.h"
#include "views/theme/Opacity.h"
#include "views/theme/RoundedFill.h"
#include "views/theme/TerminalTypography.h"
#include "views/theme/ui/PlainLabel.h"
#include "views/theme/ui/ShortcutHint.h"
#include "views/theme/ui/ShrinkingLabel.h"
#include "views/theme/ui/SymbolView.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QSpacerItem>

namespace {

constexpr int lineHeight = 22;
constexpr double radius = 6;
constexpr double borderWidth = 0.5;

} // namespace

// The symbols and empty texts given to the children here are placeholders until applyFields runs
// at the end.
CompactControlLabel::CompactControlLabel(const Fields &fields, QWidget *parent)
    : QWidget(parent),
      m_fields(fields),
      m_icon(new SymbolView(Symbol::star, QSize(13, 13), 11, this)),
      m_title(new ShrinkingLabel(TerminalTypography::control(), 1, std::nullopt, this)),
      m_stretch(new QSpacerItem(4, 0, QSizePolicy::Expanding, QSizePolicy::Minimum)),
      m_keys(new ShortcutHint(QString(), this)),
      m_trailingIcon(new SymbolView(Symbol::chevronDown, QSize(8, 8), 8, this)),
      m_row(new QHBoxLayout(this))
{
    setFont(TerminalTypography::control());
    m_title->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Set once: applyFields leaves this colour alone, so the trailing icon stays dim even when the
    // label is active.
    m_trailingIcon->setColour(white(0.5));
    m_row->setContentsMargins(5, 0, 5, 0);
    m_row->setSpacing(4);
    m_row->addWidget(m_icon, 0, Qt::AlignVCenter);
    m_row->addWidget(m_title, 0, Qt::AlignVCenter);
    m_row->addItem(m_stretch);
    m_row->addWidget(m_keys, 0, Qt::AlignVCenter);
    m_row->addWidget(m_trailingIcon, 0, Qt::AlignVCenter);
    setFixedHeight(lineHeight);
    // The parent was set by the base constructor, before this class's event() could see a
    // ParentChange, so the first filter is installed here.
    if (parent)
        parent->installEventFilter(this);
    // Called directly, because setFields would find the fields equal to m_fields and return.
    applyFields();
}

void CompactControlLabel::setFields(const Fields &fields)
{
    if (fields == m_fields)
        return;
    m_fields = fields;
    applyFields();
}

void CompactControlLabel::applyFields()
{
    const QColor colour = m_fields.active ? Palette::accent() : white(0.88);
    // Without an icon the old symbol stays in the view, which is hidden below and so takes no room
    // in the row.
    if (m_fields.icon)
        m_icon->setSymbol(*m_fields.icon);
    m_icon->setColour(colour);
    m_icon->setVisible(m_fields.icon.has_value());
    m_title->setText(m_fields.title.value_or(QString()));
    setTextColour(*m_title, colour);
    m_title->setVisible(m_fields.title.has_value());
    // A box layout puts no spacing beside a spacer: 8 here makes the gap at least 4 + 4 + 4.
    m_stretch->changeSize(m_fields.expands ? 8 : 0, 0,
                          m_fields.expands ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Minimum);
    m_keys->setKeys(m_fields.keys.value_or(QString()));
    m_keys->setVisible(m_fields.keys.has_value());
    if (m_fields.trailingIcon)
        m_trailingIcon->setSymbol(*m_fields.trailingIcon);
    m_trailingIcon->setVisible(m_fields.trailingIcon.has_value());
    // Maximum makes the size hint the upper limit, so a label that does not expand hugs its
    // content.
    setSizePolicy(m_fields.expands ? QSizePolicy::Expanding : QSizePolicy::Maximum, QSizePolicy::Fixed);
    // A spacer does not tell its layout that its size changed; without this the row could keep
    // using the old measurements.
    m_row->invalidate();
    updateGeometry();
    update();
}

void CompactControlLabel::setHovered(bool hovered)
{
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    update();
}

// Each case only takes note of the event; QWidget still handles it afterwards.
bool CompactControlLabel::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Enter:
        setHovered(true);
        break;
    case QEvent::Leave:
        setHovered(false);
        break;
    // Sent while the old parent is still set, the last chance to take the filter off it.
    // ParentChange comes once the new parent is in place.
    case QEvent::ParentAboutToChange:
        if (parentWidget())
            parentWidget()->removeEventFilter(this);
        break;
    case QEvent::ParentChange:
        if (parentWidget())
            parentWidget()->installEventFilter(this);
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

// A face transparent to the mouse never sees the pointer; its host does.
bool CompactControlLabel::eventFilter(QObject *watched, QEvent *event)
{
    // The attribute is tested at each event, so it may be set after construction. Without it the
    // label gets its own Enter and Leave, and the parent's are ignored: the pointer may be over
    // the parent but outside the label.
    if (watched == parentWidget() && testAttribute(Qt::WA_TransparentForMouseEvents)) {
        if (event->type() == QEvent::Enter)
            setHovered(true);
        else if (event->type() == QEvent::Leave)
            setHovered(false);
    }
    return QWidget::eventFilter(watched, event);
}

void CompactControlLabel::paintEvent(QPaintEvent *)
{
    QColor fill;
    QColor border;
    if (m_fields.active) {
        fill = faded(Palette::accent(), 0.11);
        border = faded(Palette::accent(), 0.2);
    } else {
        // Hover wins over segmented: a segmented label is clear at rest but fills to 0.085 under
        // the pointer, still with no border. An active label takes the branch above, whatever its
        // hover or segmented state.
        fill = white(m_hovered ? 0.085 : m_fields.segmented ? 0 : 0.035);
        border = white(m_fields.segmented ? 0 : 0.08);
    }
    QPainter painter(this);
    fillRounded(painter, rect(), radius, fill);
    if (border.alpha() == 0)
        return;
    // Stroked inside the plate's outline.
    const double inset = borderWidth / 2;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(border, borderWidth));
    painter.setBrush(Qt::NoBrush);
    // The pen straddles its path, so the path moves in by half the width: 0.5 / 2 = 0.25, with
    // corners of 6 - 0.25 = 5.75 to stay parallel to the plate's edge.
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), radius - inset, radius - inset);
}
