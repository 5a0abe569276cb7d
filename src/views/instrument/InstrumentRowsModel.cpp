#include "views/instrument/InstrumentRowsModel.h"

void InstrumentRowsModel::setRows(const QList<Instrument> &rows)
{
    beginResetModel();
    m_rows = rows;
    m_rowOf.clear();
    m_rowOf.reserve(m_rows.size());
    for (int row = 0; row < m_rows.size(); ++row)
        m_rowOf.insert(m_rows[row].symbol, row);
    endResetModel();
}

int InstrumentRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant InstrumentRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Instrument &shown = m_rows[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        return shown.name;
    case Qt::AccessibleTextRole:
        return shown.name + u' ' + shown.code();
    default:
        return {};
    }
}
