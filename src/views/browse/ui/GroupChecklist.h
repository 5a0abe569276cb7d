#pragma once

#include "views/instrument/InstrumentRowsModel.h"
#include "views/theme/ui/ListRowDelegate.h"

#include <QListView>
#include <QSet>

// The group manager's checklist rows: the shown favourites and which of them the edited group
// holds. Ticking a row asks for the change (`toggled`); the tick shows once the group has it.
class GroupChecklistModel : public InstrumentRowsModel
{
    Q_OBJECT

public:
    using InstrumentRowsModel::InstrumentRowsModel;

    // Other rows: a search, another group, other favourites.
    void setRows(const QList<Instrument> &rows, const QStringList &members);
    // The group's members changed: only rows whose tick differs are redrawn.
    void setMembers(const QStringList &members);

    bool isMember(int row) const { return m_members.contains(instrument(row).symbol); }

    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

signals:
    void toggled(const Instrument &instrument, bool included);

private:
    QSet<QString> m_members;
};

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

// The scrolling list of those rows, made only for what is in view.
class GroupChecklist : public QListView
{
    Q_OBJECT

public:
    explicit GroupChecklist(QWidget *parent = nullptr);

    const GroupChecklistModel &rows() const { return *m_rows; }
    // `keepPlace`: the same list changed (favourites moved, names changed), so the scroll
    // position and the current row stay; otherwise the list starts at its top.
    void setRows(const QList<Instrument> &rows, const QStringList &members, bool keepPlace);
    void setMembers(const QStringList &members) { m_rows->setMembers(members); }

signals:
    void toggled(const Instrument &instrument, bool included);

private:
    GroupChecklistModel *m_rows;
};
