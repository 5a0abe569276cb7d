/*
 * Sets up a list view for self-painting delegates and supplies their shared backdrop and tooltip
 * handling. Subclasses answer toolTipAt() and call paintBackdrop() before drawing their own
 * content.
 */
#include "views/browse/ui/ListRowDelegate.h"

#include "market/theme/Palette.h"
#include "views/theme/LiteralText.h"
#include "views/theme/Opacity.h"

#include <QHelpEvent>
#include <QListView>
#include <QPainter>
#include <QToolTip>

void ListRowDelegate::showIn(QListView &list, QAbstractItemModel *model, ListRowDelegate *delegate)
{
    list.setModel(model);
    list.setItemDelegate(delegate);
    // The view measures one row and reuses its size, so a delegate here must give all rows the
    // same height.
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
    const QString text = toolTipAt(option, index, event->pos());
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(event->globalPos(), literalToolTip(text), view->viewport());
    return true;
}

void ListRowDelegate::paintBackdrop(QPainter &painter, const QRect &row, bool highlighted)
{
    // The tint goes first, so the rule below stays visible over it.
    if (highlighted)
        painter.fillRect(row, faded(Palette::accent(), 0.08));
    // QRect::bottom() is the last pixel row inside: a 58-high row at 0 gets its rule at y = 57.
    painter.fillRect(QRect(row.left(), row.bottom(), row.width(), 1), Palette::line());
}
