#pragma once

#include "views/instrument/CheckableInstrumentRowsModel.h"
#include "views/theme/ui/ListRowDelegate.h"

#include <QListView>

// Paints a row: the box, the name with its market tag, the code at the right, a rule below.
// The whole row is the box's label: a click anywhere on it, or Space, ticks it.
class GroupChecklistDelegate : public ListRowDelegate
{
    Q_OBJECT

public:
    using ListRowDelegate::ListRowDelegate;

    // Where a row's box and name lie.
    static QRect boxFrame(const QRect &row, const QStyle &style);
    static QRect nameFrame(const QRect &row, const QStyle &style);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    // A cut name, whole, over the name.
    QString toolTipAt(const QStyleOptionViewItem &option, const QModelIndex &index, const QPoint &pos) const override;
};

// The group manager's checklist: the shown favourites, ticked while the edited group holds them,
// in a scrolling list made only for what is in view.
class GroupChecklist : public QListView
{
    Q_OBJECT

public:
    explicit GroupChecklist(QWidget *parent = nullptr);

    const CheckableInstrumentRowsModel &rows() const { return *m_rows; }
    // `keepPlace`: the same list changed (favourites moved, names changed), so the scroll
    // position and the current row stay; otherwise the list starts at its top, with no current
    // row.
    void setRows(const QList<Instrument> &rows, const QStringList &members, bool keepPlace);
    void setMembers(const QStringList &members) { m_rows->setListed(QSet<QString>(members.cbegin(), members.cend())); }

signals:
    void toggled(const Instrument &instrument, bool included);

private:
    CheckableInstrumentRowsModel *m_rows;
};
