#pragma once

#include "market/instruments/CatalogEntry.h"
#include "views/theme/ui/ListRowDelegate.h"

#include <QAbstractListModel>
#include <QList>
#include <QSet>

// The quick search's rows: the entries with their favourite and main-contract marks and the
// highlighted row.
class QuickSearchRowModel : public QAbstractListModel
{
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    void setRows(const QList<CatalogEntry> &rows, const QSet<QString> &favorites, const QSet<QString> &mainSymbols,
                 int selected);
    void setFavorites(const QSet<QString> &favorites);
    void setSelected(int selected);

    const CatalogEntry &entry(int row) const { return m_rows[row]; }
    bool isFavorite(int row) const { return m_favorites.contains(m_rows[row].instrument.symbol); }
    bool isMain(int row) const { return m_mainSymbols.contains(m_rows[row].instrument.symbol); }
    int selected() const { return m_selected; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QList<CatalogEntry> m_rows;
    QSet<QString> m_favorites;
    QSet<QString> m_mainSymbols;
    int m_selected = 0;
};

// Paints a row: name (with "主力") over the code, the market at the right, then the star.
// A click on the star toggles the favourite; anywhere else it chooses the row.
class QuickSearchRowDelegate : public ListRowDelegate
{
    Q_OBJECT

public:
    using ListRowDelegate::ListRowDelegate;

    // Where a row's star and its main-contract mark lie.
    static QRect starFrame(const QRect &row);
    static QRect markFrame(const QRect &row, const QString &name);
    // The name as drawn: cut to leave room for the market and, on a main contract, the mark.
    static QString shownName(const QRect &row, const CatalogEntry &entry, bool isMain);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

signals:
    void starClicked(int row);
    void rowClicked(int row);

protected:
    // The star's action, or the main-contract mark's meaning.
    QString toolTipAt(const QStyleOptionViewItem &option, const QModelIndex &index, const QPoint &pos) const override;
};
