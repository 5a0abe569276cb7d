#pragma once

#include "views/menubar/MenuBarPopover.h"
#include "views/theme/ui/ListRowDelegate.h"

#include <QAbstractListModel>
#include <QListView>
#include <QPersistentModelIndex>

// The picker's choices: "跟随当前品种" and every available instrument, the stored one marked.
class MenuBarPickerRows : public QAbstractListModel
{
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    void setRows(const QList<MenuBarPopover::PickerRow> &rows);
    const MenuBarPopover::PickerRow &choice(int row) const { return m_rows[row]; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QList<MenuBarPopover::PickerRow> m_rows;
};

// Paints a choice as a kit button: the title on one line, cut at its tail, and the check mark
// of the stored choice; the row under the pointer lit, the pressed one more.
class MenuBarPickerDelegate : public ListRowDelegate
{
    Q_OBJECT

public:
    using ListRowDelegate::ListRowDelegate;

    static constexpr int rowHeight = 32;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    // The whole title.
    QString toolTipAt(const QStyleOptionViewItem &option, const QModelIndex &index, const QPoint &pos) const override;
};

// The scrolling list of the choices, made only for what is in view. A click on a row chooses
// it.
class MenuBarPickerList : public QListView
{
    Q_OBJECT

public:
    explicit MenuBarPickerList(QWidget *parent = nullptr);

    const MenuBarPickerRows &rows() const { return *m_rows; }
    void setRows(const QList<MenuBarPopover::PickerRow> &rows) { m_rows->setRows(rows); }
    // The row held down by the pointer.
    const QPersistentModelIndex &pressedRow() const { return m_pressed; }

signals:
    void chosen(const QString &symbol);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void press(const QModelIndex &row);

    MenuBarPickerRows *m_rows;
    QPersistentModelIndex m_pressed;
};
