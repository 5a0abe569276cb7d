#pragma once

#include "market/instruments/Instrument.h"

#include <QWidget>
#include <functional>
#include <optional>

class CatalogStore;
class DetailChartColumn;
class Favorites;
class MainContractsStore;
class MarketViewState;
class OrderBookView;
class QScrollArea;
class QuoteHeaderView;
class QVBoxLayout;
class TerminalDivider;

// The main window's right-hand side for the selected instrument: quote header, related
// strip, the chart column and the order-book column that the user shows or hides. Holds no
// state of its own; `openWindow` opens another window by its id.
class QuoteDetailPane : public QWidget
{
    Q_OBJECT

public:
    QuoteDetailPane(MarketViewState &state, CatalogStore &catalog, MainContractsStore &mainContracts,
                    Favorites &favorites,
                    std::function<void(const QString &id)> openWindow, QWidget *parent = nullptr);

    QuoteHeaderView *header() const { return m_header; }
    DetailChartColumn *chartColumn() const { return m_chartColumn; }
    // The 220-wide scroll view around the order book, and the rule before it.
    QScrollArea *orderBookColumn() const { return m_orderBookColumn; }
    TerminalDivider *orderBookDivider() const { return m_orderBookDivider; }
    OrderBookView *orderBook() const { return m_orderBook; }

private:
    void showStrip();
    void showOrderBook();

    MarketViewState &m_state;
    std::function<void(const QString &)> m_openWindow;
    QVBoxLayout *m_layout;
    QuoteHeaderView *m_header;
    QWidget *m_strip = nullptr;
    std::optional<Instrument> m_stripFor;
    DetailChartColumn *m_chartColumn;
    TerminalDivider *m_orderBookDivider;
    QScrollArea *m_orderBookColumn;
    OrderBookView *m_orderBook;
};
