#pragma once

#include "views/contracts/ProductQuoteRows.h"

#include <QTableView>
#include <functional>

class Favorites;
class MarketStore;
class ProductComparisonState;
class ProductQuoteModel;

// The month contracts with their live quotes, one selected row: the window's selection. The
// rows come from the window's state; a click on a row chooses it, and a click on empty space
// or a deselection puts the window's selection back. Each row has its star and group menu.
class ProductQuoteTable : public QTableView
{
    Q_OBJECT

public:
    // The state, the stores and the favourites must outlive the table.
    ProductQuoteTable(ProductComparisonState &state, Favorites &favorites,
                      std::function<void(const QString &id)> openWindow, QWidget *parent = nullptr);

    ProductQuoteModel *quotes() const { return m_model; }

private:
    void showRows();
    void showSelection();
    void selectionWritten();
    void addRowControls();
    // Every column at least as wide as its figures need, however the user drags.
    void keepLeastWidths();

    ProductComparisonState &m_state;
    Favorites &m_favorites;
    std::function<void(const QString &)> m_openWindow;
    ProductQuoteModel *m_model;
    bool m_showing = false;
    bool m_fitting = false;
};
