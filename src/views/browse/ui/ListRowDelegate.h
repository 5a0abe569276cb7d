#pragma once

#include <QStyledItemDelegate>

class QListView;

// The common part of a list whose delegate paints each row itself: the list set up for rows
// of one height made only for what is in view, the highlighted row's tint and the rule under
// every row, and the tooltip of what lies under the pointer.
class ListRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // `list` shows `model` through `delegate`: rows of one height, scrolled by pixels, with no
    // selection, editing, frame or horizontal scroll bar.
    static void showIn(QListView &list, QAbstractItemModel *model, ListRowDelegate *delegate);

    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) final;

protected:
    static void paintBackdrop(QPainter &painter, const QRect &row, bool highlighted);
    // What the pointer at `pos` explains in the row at `option.rect`; empty hides the tooltip.
    virtual QString toolTipAt(const QStyleOptionViewItem &option, const QModelIndex &index,
                              const QPoint &pos) const = 0;
};
