#pragma once

#include <QStyledItemDelegate>

// Paints the month-contract table's two-line cells: name over code, change over price, volume
// over open interest, and the spread; the rest as the style has it.
class ProductQuoteDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
