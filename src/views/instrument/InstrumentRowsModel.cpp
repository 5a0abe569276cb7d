#include "views/instrument/InstrumentRowsModel.h"

#include <QStringList>

void InstrumentRowsModel::setRows(const QList<Instrument> &rows)
{
    // A change of layout, not a reset: the rows a view holds (its current row, the one under
    // the pointer) follow their instrument, and go only with it.
    emit layoutAboutToBeChanged();
    const QModelIndexList held = persistentIndexList();
    QStringList heldSymbols;
    heldSymbols.reserve(held.size());
    for (const QModelIndex &index : held)
        heldSymbols.append(m_rows[index.row()].symbol);
    m_rows = rows;
    m_rowOf.clear();
    m_rowOf.reserve(m_rows.size());
    for (int row = 0; row < m_rows.size(); ++row)
        m_rowOf.insert(m_rows[row].symbol, row);
    QModelIndexList moved;
    moved.reserve(held.size());
    for (const QString &symbol : std::as_const(heldSymbols)) {
        const int now = row(symbol);
        moved.append(now >= 0 ? index(now) : QModelIndex());
    }
    changePersistentIndexList(held, moved);
    emit layoutChanged();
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
