#pragma once

#include <QStyledItemDelegate>
#include <memory>

class QuoteSummary;

// Paints the month-contract table's two-line cells: name over code, change over price, volume
// over open interest, and the spread; the rest as the style has it.
class ProductQuoteDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit ProductQuoteDelegate(QObject *parent = nullptr);
    ~ProductQuoteDelegate() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    // Drawn into each price cell in turn: the kit's one look of a change over a price.
    std::unique_ptr<QuoteSummary> m_summary;
};
