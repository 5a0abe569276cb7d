#pragma once

#include "views/market/ui/WatchListRowLayout.h"

#include <QStyledItemDelegate>

class MarketViewState;

// Paints a watch-list row from the store as it is now: the selection's tint and bar, the drag
// handle (faded while the list is sorted by change), the star, the name and code with the market
// tag, the change and price with the limit-up box, the rule below and the drop bar. A row has no
// hover effect.
class WatchListDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // `state` and its store must outlive the delegate.
    explicit WatchListDelegate(MarketViewState &state, QObject *parent = nullptr);

    // Where the parts of `instrument`'s row lie when it is drawn in `row`, and what it says.
    WatchListRowLayout layoutOf(const QRect &row, const Instrument &instrument) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    MarketViewState &m_state;
};
