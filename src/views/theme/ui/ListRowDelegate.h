#pragma once

#include <QStyledItemDelegate>
#include <functional>

class QListView;

// The common part of a list whose delegate paints each row itself: the list set up for rows
// of one height made only for what is in view, its place kept as its rows change, the
// highlighted row's tint and the rule under every row, the tooltip of what lies under the
// pointer, and rows that carry a check box.
class ListRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // `list` shows `model` through `delegate`: rows of one height, scrolled by pixels, with no
    // selection, editing, frame or horizontal scroll bar.
    static void showIn(QListView &list, QAbstractItemModel *model, QAbstractItemDelegate *delegate);
    // Shows `text` as the tooltip of what `event` points at in `view`; empty hides it.
    static void showToolTip(QAbstractItemView &view, const QHelpEvent &event, const QString &text);
    // `list` after `change` keeps its place, as its rows were changed rather than made anew.
    static void keepScrollPlace(QListView &list, const std::function<void()> &change);

    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) final;
    // A row the user can check is its box's label: a click anywhere on it, or Space, flips
    // its check state.
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

protected:
    static void paintBackdrop(QPainter &painter, const QRect &row, bool highlighted);
    // What the pointer at `pos` explains in the row at `option.rect`; empty hides the tooltip.
    virtual QString toolTipAt(const QStyleOptionViewItem &option, const QModelIndex &index,
                              const QPoint &pos) const = 0;

    // The style that draws the rows of `option`'s list.
    static const QStyle &styleOf(const QStyleOptionViewItem &option);
    static QSize checkBoxSize(const QStyle &style);
    // The box of a checked row as the style draws a check box, in `frame`.
    static void paintCheckBox(QPainter &painter, const QStyleOptionViewItem &option, const QRect &frame,
                              bool checked);
};
