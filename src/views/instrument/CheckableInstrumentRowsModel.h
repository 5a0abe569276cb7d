#pragma once

#include "views/instrument/InstrumentRowsModel.h"

#include <QSet>
#include <QStringList>

// Instrument rows with a tick each, set by a set of symbols: the ticked rows, or for a list
// where most are ticked, the unticked ones. Ticking a row asks for the change (`toggled`); the
// tick shows once the set has it.
class CheckableInstrumentRowsModel : public InstrumentRowsModel
{
    Q_OBJECT

public:
    // What the set lists.
    enum class Listed { checked, unchecked };

    explicit CheckableInstrumentRowsModel(Listed listed, QObject *parent = nullptr);

    using InstrumentRowsModel::setRows;
    // Other rows and their set, in place before the views read the rows.
    void setRows(const QList<Instrument> &rows, const QStringList &listed);
    // Only rows whose tick differs are redrawn.
    void setListed(const QSet<QString> &listed);

    bool isChecked(int row) const { return m_set.contains(instrument(row).symbol) == (m_listed == Listed::checked); }

    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

signals:
    void toggled(const Instrument &instrument, bool checked);

private:
    Listed m_listed;
    QSet<QString> m_set;
};
