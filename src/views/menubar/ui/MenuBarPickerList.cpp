/*
 * Shows the picker's choices as a list whose rows are painted instead of being widgets. The model
 * holds the choices and gives Qt their titles; the delegate takes the whole row, check mark
 * included, from the model through a static cast, so the view must show MenuBarPickerRows directly
 * and not through a proxy. The list turns a left press and release on one row into chosen(), and
 * the delegate asks it which row is pressed.
 */
#include "views/menubar/ui/MenuBarPickerList.h"

#include "market/theme/Palette.h"
#include "views/theme/Opacity.h"
#include "views/theme/RoundedFill.h"
#include "views/theme/Symbol.h"
#include "views/theme/TerminalTypography.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace {

constexpr int sidePadding = 8;
constexpr int markSize = 14;
constexpr int markGlyph = 12;
constexpr int spacing = 6;

// Built once on first use, because measuring and painting ask for it for each row.
const QFont &titleFont()
{
    static const QFont font = TerminalTypography::system(12);
    return font;
}

// The title's room: the row less its padding, and the mark's place when it has one.
QRect titleFrame(const QRect &row, bool checked)
{
    const QRect content = row.adjusted(sidePadding, 0, -sidePadding, 0);
    // A row 200 wide leaves 184 for the title, or 164 with a mark, which takes 14 plus the gap of
    // 6.
    return checked ? content.adjusted(0, 0, -(markSize + spacing), 0) : content;
}

} // namespace

// The reset invalidates persistent indexes, the list's pressed row among them, so a press begun
// before the change chooses nothing on release.
void MenuBarPickerRows::setRows(const QList<MenuBarPopover::PickerRow> &rows)
{
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

int MenuBarPickerRows::rowCount(const QModelIndex &parent) const
{
    // The list is flat: only the invisible root has rows.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant MenuBarPickerRows::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return m_rows[index.row()].title;
    default:
        return {};
    }
}

QSize MenuBarPickerDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    // A width of 0 keeps long titles from widening the list; paint cuts them instead. The height
    // grows past 32 only for a taller font.
    return QSize(0, std::max(rowHeight, QFontMetrics(titleFont()).height()));
}

void MenuBarPickerDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const
{
    const MenuBarPopover::PickerRow &row = static_cast<const MenuBarPickerRows *>(index.model())->choice(index.row());
    const auto *list = qobject_cast<const MenuBarPickerList *>(option.widget);
    const bool pressed = list && list->pressedRow() == index;
    painter->save();
    if (pressed || option.state & QStyle::State_MouseOver)
        fillRounded(*painter, option.rect, 5, white(pressed ? 0.1 : 0.045));
    const QRect title = titleFrame(option.rect, row.checked);
    painter->setFont(titleFont());
    painter->setPen(Qt::white);
    painter->drawText(title, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      QFontMetrics(titleFont()).elidedText(row.title, Qt::ElideRight, title.width()));
    if (row.checked) {
        QRectF mark(0, 0, markGlyph, markGlyph);
        // QRect::right() is the last pixel inside, hence the 1. In a row 200 wide from x 0 the
        // title ends at 171, the mark's place runs from 178 to 192 and the 12 pixel glyph is
        // centred on 185.
        mark.moveCenter(QRectF(title.right() + 1 + spacing, option.rect.top(), markSize, option.rect.height()).center());
        paintSymbol(*painter, Symbol::checkmark, mark, Palette::accent());
    }
    painter->restore();
}

QString MenuBarPickerDelegate::toolTipAt(const QStyleOptionViewItem &, const QModelIndex &index, const QPoint &) const
{
    return static_cast<const MenuBarPickerRows *>(index.model())->choice(index.row()).title;
}

MenuBarPickerList::MenuBarPickerList(QWidget *parent) : QListView(parent), m_rows(new MenuBarPickerRows(this))
{
    ListRowDelegate::showIn(*this, m_rows, new MenuBarPickerDelegate(this));
    // Hover has to reach the rows with no button held, or the one under the pointer would not
    // light up.
    setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_Hover);
    // The rows lie on the list's background.
    viewport()->setAutoFillBackground(false);
}

// Repaints the row let go and the row taken, as the delegate reads the pressed row while painting.
// An invalid index clears the press.
void MenuBarPickerList::press(const QModelIndex &row)
{
    if (m_pressed == row)
        return;
    if (m_pressed.isValid())
        update(m_pressed);
    m_pressed = row;
    if (row.isValid())
        update(row);
}

void MenuBarPickerList::mousePressEvent(QMouseEvent *event)
{
    QListView::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        press(indexAt(event->position().toPoint()));
}

void MenuBarPickerList::mouseReleaseEvent(QMouseEvent *event)
{
    QListView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const QModelIndex released = indexAt(event->position().toPoint());
    // Two invalid indexes compare equal, so without the validity check a click below the last row
    // would count as a choice.
    const bool chose = m_pressed.isValid() && released == m_pressed;
    press({});
    // Last: choosing closes the list this row lives in.
    if (chose)
        emit chosen(m_rows->choice(released.row()).symbol);
}
