#pragma once

#include "views/market/OrderBook.h"

#include <QList>
#include <QWidget>

class MarketViewState;
class QLabel;
class ShrinkingLabel;
class QVBoxLayout;

// The order-book column of the selected instrument: title, the book of its market, price and
// volume rows. Follows the store; a refresh updates the rows in place.
class OrderBookView : public QWidget
{
    Q_OBJECT

public:
    explicit OrderBookView(MarketViewState &state, QWidget *parent = nullptr);

    const OrderBook::Content &content() const { return m_content; }
    QWidget *fiveLevelSection() const { return m_fiveLevel; }
    QWidget *futuresSection() const { return m_futures; }
    QWidget *lastPrice() const { return m_last; }
    // The price labels of the book rows, top to bottom.
    QList<QLabel *> askPrices() const;
    QList<QLabel *> bidPrices() const;
    // Label and value of each metric row.
    QList<std::pair<QLabel *, QLabel *>> metricRows() const;
    // The futures' best ask and bid prices, open interest and volume: they shrink before they are cut.
    const QList<ShrinkingLabel *> &futureValues() const { return m_futureValues; }

    struct Row
    {
        QWidget *widget;
        QList<QLabel *> labels;
    };

private:
    void refresh();
    QWidget *buildFiveLevel();
    QWidget *buildFutures();

    MarketViewState &m_state;
    OrderBook::Content m_content;

    QLabel *m_title;
    QLabel *m_unit;
    QWidget *m_fiveLevel = nullptr;
    QVBoxLayout *m_askList = nullptr;
    QVBoxLayout *m_bidList = nullptr;
    QList<Row> m_askRows;
    QList<Row> m_bidRows;
    QWidget *m_last = nullptr;

    QWidget *m_futures = nullptr;
    QList<QLabel *> m_bestAsk;
    QList<QLabel *> m_bestBid;
    QLabel *m_spread = nullptr;
    ShrinkingLabel *m_interest = nullptr;
    ShrinkingLabel *m_volume = nullptr;
    QList<ShrinkingLabel *> m_futureValues;

    QVBoxLayout *m_metricList;
    QList<Row> m_metricRows;
    QLabel *m_referenceLine;
    QLabel *m_note;
};
