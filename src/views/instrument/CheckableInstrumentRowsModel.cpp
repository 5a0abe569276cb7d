/*
 * Adds a check state to the instrument rows, derived from one symbol set and the Listed mode
 * rather than stored per row. A view's tick goes through setData, which only emits toggled; the
 * owner's later setListed changes the set and repaints the affected rows.
 */
#include "views/instrument/CheckableInstrumentRowsModel.h"

#include <utility>

CheckableInstrumentRowsModel::CheckableInstrumentRowsModel(Listed listed, QObject *parent)
    : InstrumentRowsModel(parent), m_listed(listed)
{
}

void CheckableInstrumentRowsModel::setRows(const QList<Instrument> &rows, const QStringList &listed)
{
    // The set goes first because the base setRows emits layoutChanged, on which views may read
    // check states at once.
    m_set = QSet<QString>(listed.cbegin(), listed.cend());
    InstrumentRowsModel::setRows(rows);
}

void CheckableInstrumentRowsModel::setListed(const QSet<QString> &listed)
{
    // After the swap m_set holds the new symbols and `before` the old ones, so slots run by
    // dataChanged already read the new state.
    QSet<QString> before = listed;
    std::swap(m_set, before);
    const auto redraw = [this](const QSet<QString> &from, const QSet<QString> &without) {
        for (const QString &symbol : from)
            if (!without.contains(symbol))
                if (const int shown = row(symbol); shown >= 0)
                    emit dataChanged(index(shown), index(shown), {Qt::CheckStateRole});
    };
    // Two passes cover the symbols found in just one set: going from {A, B} to {B, C} redraws A,
    // then C, and leaves B. Symbols without a row are skipped.
    redraw(before, m_set);
    redraw(m_set, before);
}

QVariant CheckableInstrumentRowsModel::data(const QModelIndex &index, int role) const
{
    if (role == Qt::CheckStateRole && index.isValid() && index.row() < rowCount())
        return isChecked(index.row()) ? Qt::Checked : Qt::Unchecked;
    return InstrumentRowsModel::data(index, role);
}

Qt::ItemFlags CheckableInstrumentRowsModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsUserCheckable : Qt::NoItemFlags;
}

bool CheckableInstrumentRowsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::CheckStateRole || !index.isValid() || index.row() >= rowCount())
        return false;
    // m_set is untouched here, so true means the request was passed on, not that the tick has
    // changed.
    emit toggled(instrument(index.row()), value.value<Qt::CheckState>() == Qt::Checked);
    return true;
}
