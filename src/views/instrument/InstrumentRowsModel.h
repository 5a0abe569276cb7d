#pragma once

#include "market/instruments/Instrument.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>

// A list of instruments, one row each, for a list whose delegate paints the rows: the name for
// display and the name with the code for assistive technology.
class InstrumentRowsModel : public QAbstractListModel
{
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    // The rows a view holds follow their instrument to its new row.
    void setRows(const QList<Instrument> &rows);
    const QList<Instrument> &rows() const { return m_rows; }

    const Instrument &instrument(int row) const { return m_rows[row]; }
    // The symbol's row; -1 when it is not shown.
    int row(const QString &symbol) const { return m_rowOf.value(symbol, -1); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QList<Instrument> m_rows;
    QHash<QString, int> m_rowOf;
};
