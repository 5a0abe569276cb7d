#pragma once

#include "stores/market/MarketStore.h"

// Makes the store's favourites `count` instruments sz000000, sz000001 … named 品种00000 …, in
// that order, and returns them.
inline QList<Instrument> watchMany(MarketStore &store, int count)
{
    QList<Instrument> instruments;
    QStringList symbols;
    for (int i = 0; i < count; ++i) {
        const QString number = QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0'));
        instruments.append({QStringLiteral("sz0") + number, QStringLiteral("品种") + number});
        symbols.append(instruments.last().symbol);
    }
    store.setInstruments(instruments);
    store.setFavorites(QSet<QString>(symbols.cbegin(), symbols.cend()));
    store.setFavoriteOrder(symbols);
    return instruments;
}
