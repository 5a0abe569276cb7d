#pragma once

#include "views/instrument/InstrumentRowsModel.h"
#include "views/theme/ui/ListRowDelegate.h"

#include <QListView>
#include <QSet>

// The tray's rotation candidates: one row per ordered favourite, checked while it takes part
// in the rotation. Ticking a row asks for the change (`toggled`); the tick follows the store.
class MenuBarRotationRows : public InstrumentRowsModel
{
    Q_OBJECT

public:
    using InstrumentRowsModel::InstrumentRowsModel;

    // Only the ticks change: the view repaints the rows in view.
    void setExcluded(const QSet<QString> &excluded);

    bool rotates(int row) const { return !m_excluded.contains(instrument(row).symbol); }

    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

signals:
    void toggled(const QString &symbol, bool rotates);

private:
    QSet<QString> m_excluded;
};

// Paints a row as a check box labelled with the favourite's name, at least 28 high; the whole
// row is the box's label.
class MenuBarRotationDelegate : public ListRowDelegate
{
    Q_OBJECT

public:
    using ListRowDelegate::ListRowDelegate;

    static constexpr int rowHeight = 28;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    // A cut name, whole.
    QString toolTipAt(const QStyleOptionViewItem &option, const QModelIndex &index, const QPoint &pos) const override;
};

// The scrolling list of those rows, made only for what is in view.
class MenuBarRotationList : public QListView
{
    Q_OBJECT

public:
    explicit MenuBarRotationList(QWidget *parent = nullptr);

    const MenuBarRotationRows &rows() const { return *m_rows; }
    // Keeps the scroll position when the favourites change under the user.
    void setFavorites(const QList<Instrument> &favorites);
    void setExcluded(const QSet<QString> &excluded) { m_rows->setExcluded(excluded); }

signals:
    void toggled(const QString &symbol, bool rotates);

private:
    MenuBarRotationRows *m_rows;
};
