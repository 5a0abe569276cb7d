#pragma once

#include "stores/market/MarketStore.h"

// The five-digit number of the `index`-th instrument: 00000, 00001 …
inline QString favoriteNumber(int index)
{
    return QStringLiteral("%1").arg(index, 5, 10, QLatin1Char('0'));
}

inline QString shareSymbol(int index)
{
    return QStringLiteral("sz0") + favoriteNumber(index);
}

// Makes the store's favourites `count` instruments symbolOf(0), symbolOf(1) … (sz000000, sz000001 …
// unless asked otherwise) named 品种00000 …, in that order, and returns them.
inline QList<Instrument> watchMany(MarketStore &store, int count, QString (*symbolOf)(int) = shareSymbol)
{
    QList<Instrument> instruments;
    QStringList symbols;
    for (int i = 0; i < count; ++i) {
        instruments.append({symbolOf(i), QStringLiteral("品种") + favoriteNumber(i)});
        symbols.append(instruments.last().symbol);
    }
    store.setInstruments(instruments);
    store.setFavorites(QSet<QString>(symbols.cbegin(), symbols.cend()));
    store.setFavoriteOrder(symbols);
    return instruments;
}
