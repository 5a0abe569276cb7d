#pragma once

#include "market/instruments/Instrument.h"
#include "stores/market/WatchlistGroup.h"

#include <QList>
#include <QStringList>

// Lists compared by what the user reads of them: failures show symbols or names, not whole
// records.

inline QStringList symbolsOf(const QList<Instrument> &instruments)
{
    QStringList symbols;
    for (const Instrument &instrument : instruments)
        symbols.append(instrument.symbol);
    return symbols;
}

inline QStringList namesOf(const QList<WatchlistGroup> &groups)
{
    QStringList names;
    for (const WatchlistGroup &group : groups)
        names.append(group.name);
    return names;
}
