#pragma once

#include "views/instrument/CheckableInstrumentRowsModel.h"
#include "views/theme/ui/ListRowDelegate.h"

#include <QListView>
#include <QSet>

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

// The tray's rotation candidates: one row per ordered favourite, ticked while it takes part in the
// rotation, in a scrolling list made only for what is in view.
class MenuBarRotationList : public QListView
{
    Q_OBJECT

public:
    explicit MenuBarRotationList(QWidget *parent = nullptr);

    const CheckableInstrumentRowsModel &rows() const { return *m_rows; }
    // Keeps the scroll position and the current row when the favourites change under the user.
    void setFavorites(const QList<Instrument> &favorites);
    void setExcluded(const QSet<QString> &excluded) { m_rows->setListed(excluded); }

signals:
    void toggled(const QString &symbol, bool rotates);

private:
    CheckableInstrumentRowsModel *m_rows;
};
