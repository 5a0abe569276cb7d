/*
 * Builds and paints one group tab. The constructor passes a face holding the name and symbol count
 * to TerminalButton, fixes the size and ends in setSelected(false), which gives the name its first
 * font and colour. Later calls restyle the name and schedule the repaint that adds or drops the
 * accent drawing.
 */
#include "views/groups/ui/GroupTabButton.h"

#include "market/theme/Palette.h"
#include "views/theme/LiteralText.h"
#include "views/theme/Opacity.h"
#include "views/theme/TerminalTypography.h"
#include "views/theme/ui/PlainLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace {

constexpr int tabHeight = 32;
constexpr int barHeight = 2;

// Runs inside the base-class initialiser and fills m_name and m_count through the references.
// Those members must stay without initialisers, which would run afterwards and overwrite the
// pointers.
QWidget *tabFace(const WatchlistGroup &group, QLabel *&name, QLabel *&count)
{
    auto *face = new QWidget;
    auto *row = new QHBoxLayout(face);
    row->setContentsMargins(10, 0, 10, 0);
    row->setSpacing(5);
    name = plainLabel(group.name, std::nullopt);
    count = plainLabel(QString::number(group.symbols.size()), TerminalTypography::monospaced(9), Palette::muted());
    row->addStretch();
    // Equal stretches at both ends keep the pair centred when the tab is wider than its text.
    row->addWidget(name, 0, Qt::AlignVCenter);
    row->addWidget(count, 0, Qt::AlignVCenter);
    row->addStretch();
    return face;
}

} // namespace

GroupTabButton::GroupTabButton(const WatchlistGroup &group, bool stretches, QWidget *parent)
    : TerminalButton(tabFace(group, m_name, m_count), parent), m_id(group.id)
{
    setFixedHeight(tabHeight);
    // Ignored makes the layout disregard the size hint, so a long name can't widen its grid cell.
    setSizePolicy(stretches ? QSizePolicy::Ignored : QSizePolicy::Fixed, QSizePolicy::Fixed);
    setToolTip(literalToolTip(group.name));
    setAccessibleName(QStringLiteral("切换分组：") + group.name);
    setSelected(false);
}

void GroupTabButton::setSelected(bool selected)
{
    m_selected = selected;
    m_name->setFont(TerminalTypography::system(11, selected ? QFont::DemiBold : QFont::Normal));
    setTextColour(*m_name, selected ? Palette::accent() : white(0.8));
    update();
}

void GroupTabButton::paintEvent(QPaintEvent *event)
{
    // Drawn before the base class paints, so its drawing lands on top; at height 32 the bar covers
    // y = 30 and 31. The painter ends with this block, before the base class may open its own on
    // the same widget.
    if (m_selected) {
        QPainter painter(this);
        painter.fillRect(rect(), faded(Palette::accent(), 0.06));
        painter.fillRect(QRect(0, height() - barHeight, width(), barHeight), Palette::accent());
    }
    TerminalButton::paintEvent(event);
}
