#pragma once

#include "views/contracts/ProductQuoteRows.h"

#include <QAbstractTableModel>

class MarketStore;

// The month-contract table's rows with their live quotes: star, name and code, change and
// price, volume and open interest, spread to the source, group menu. Quote changes signal
// only the three quote columns; new rows or another source reset the model.
class ProductQuoteModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { star, name, price, activity, spread, group, columns };
    // Name column: the code. Price column: the last price (none without a quote) and whether
    // it is at the upper limit. Activity column: the open interest.
    static constexpr int secondLineRole = Qt::UserRole;
    static constexpr int limitUpRole = Qt::UserRole + 1;

    // `store` must outlive the model.
    explicit ProductQuoteModel(MarketStore &store, QObject *parent = nullptr);

    const ProductQuoteRows &content() const { return m_content; }
    // Resets the model only when the rows or the source differ.
    void setContent(const ProductQuoteRows &content);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void quotesChanged();

    MarketStore &m_store;
    ProductQuoteRows m_content;
};
