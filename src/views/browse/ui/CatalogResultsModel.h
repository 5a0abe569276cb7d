#pragma once

#include "market/instruments/CatalogEntry.h"

#include <QAbstractTableModel>
#include <QList>
#include <QSet>
#include <QStyledItemDelegate>

// The catalog browser's table: star, group menu, name (with "主力"), code, market, kind.
class CatalogResultsModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { star, group, name, code, market, kind, columns };
    // Whether the row's symbol is a favourite (star) or a main contract (name).
    static constexpr int markRole = Qt::UserRole;

    using QAbstractTableModel::QAbstractTableModel;

    void setRows(const QList<CatalogEntry> &rows, const QSet<QString> &favorites, const QSet<QString> &mainSymbols);
    const CatalogEntry &entry(int row) const { return m_rows[row]; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<CatalogEntry> m_rows;
    QSet<QString> m_favorites;
    QSet<QString> m_mainSymbols;
};

// Draws the star, the group menu's face and the name with its mark; the rest as text.
class CatalogResultsDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // The "主力" mark's tooltip over the mark itself.
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;
};
