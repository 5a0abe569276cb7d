/*
 * Sets up lists whose rows are painted by a delegate, and supplies the pieces such a delegate
 * shares: backdrop, check box, tooltip and ticking. The view calls `helpEvent` and `editorEvent`;
 * the first asks the subclass's `toolTipAt` for words, the second writes the flipped check state
 * to the model. The painting helpers are for the subclass's own painting and keep no state.
 */
#include "views/theme/ui/ListRowDelegate.h"

#include "market/theme/Palette.h"
#include "views/theme/LiteralText.h"
#include "views/theme/Opacity.h"
#include "views/theme/ui/TerminalCheckBox.h"

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QToolTip>

namespace {

// Lets a helper lay out a list's rows now, which only the list itself may ask for.
struct LayoutAccess : QListView
{
    using QListView::executeDelayedItemsLayout;
};

} // namespace

// The list takes ownership of neither `model` nor `delegate`, so both must be kept alive by the
// caller for as long as the list uses them.
void ListRowDelegate::showIn(QListView &list, QAbstractItemModel *model, QAbstractItemDelegate *delegate)
{
    list.setModel(model);
    list.setItemDelegate(delegate);
    // Lets the view take one row's height for all of them instead of asking for each, so the
    // delegate must give every row the same height.
    list.setUniformItemSizes(true);
    list.setSelectionMode(QAbstractItemView::NoSelection);
    list.setEditTriggers(QAbstractItemView::NoEditTriggers);
    list.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list.setFrameShape(QFrame::NoFrame);
}

bool ListRowDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                                const QModelIndex &index)
{
    if (event->type() != QEvent::ToolTip || !index.isValid())
        return false;
    showToolTip(*view, *event, toolTipAt(option, index, event->pos()));
    return true;
}

void ListRowDelegate::showToolTip(QAbstractItemView &view, const QHelpEvent &event, const QString &text)
{
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(event.globalPos(), literalToolTip(text), view.viewport());
}

// The order matters: the place is read before `change` can move it, and the pending layout runs
// before it is put back, because the scroll bar clamps a value to the range it has at that moment.
// If the list became shorter, the place ends at the new maximum.
void ListRowDelegate::keepScrollPlace(QListView &list, const std::function<void()> &change)
{
    const int scrolled = list.verticalScrollBar()->value();
    change();
    (list.*&LayoutAccess::executeDelayedItemsLayout)();
    list.verticalScrollBar()->setValue(scrolled);
}

void ListRowDelegate::paintBackdrop(QPainter &painter, const QRect &row, bool highlighted)
{
    if (highlighted)
        painter.fillRect(row, faded(Palette::accent(), 0.08));
    // Drawn over the tint and inside the row: `QRect::bottom()` is the last pixel row, so a row at
    // 0 with height 20 has its rule at 19.
    painter.fillRect(QRect(row.left(), row.bottom(), row.width(), 1), Palette::line());
}

const QStyle &ListRowDelegate::styleOf(const QStyleOptionViewItem &option)
{
    return option.widget ? *option.widget->style() : *QApplication::style();
}

QSize ListRowDelegate::checkBoxSize(const QStyle &style)
{
    return {style.pixelMetric(QStyle::PM_IndicatorWidth), style.pixelMetric(QStyle::PM_IndicatorHeight)};
}

void ListRowDelegate::paintCheckBox(QPainter &painter, const QStyleOptionViewItem &option, const QRect &frame,
                                    bool checked)
{
    QStyleOptionButton box;
    box.rect = frame;
    box.palette = checkBoxColours(option.palette);
    box.state = QStyle::State_Enabled | (checked ? QStyle::State_On : QStyle::State_Off);
    // Some styles draw the focus mark only when the focus change is flagged as made by keyboard,
    // so both flags are set together.
    if (option.state & QStyle::State_HasFocus)
        box.state |= QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange;
    styleOf(option).drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &painter, option.widget);
}

bool ListRowDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                  const QModelIndex &index)
{
    // Rows without a check box keep the base class's handling.
    if (!(index.flags() & Qt::ItemIsUserCheckable))
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    switch (event->type()) {
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // A press changes nothing by itself; the tick flips on the left release, and only if that
        // is still inside the row.
        if (mouse->button() != Qt::LeftButton || !option.rect.contains(mouse->position().toPoint()))
            return false;
        break;
    }
    case QEvent::MouseButtonDblClick:
        // The second press of a double click is a press like the first: its release ticks.
        return true;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Space && key != Qt::Key_Select)
            return false;
        break;
    }
    default:
        return false;
    }
    // A partially checked row counts as not ticked, so it becomes checked. The result is the
    // model's answer, false when it refuses the change.
    const bool ticked = index.data(Qt::CheckStateRole).value<Qt::CheckState>() == Qt::Checked;
    return model->setData(index, ticked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}
