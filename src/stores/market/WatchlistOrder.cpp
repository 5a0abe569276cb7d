/*
 * Computes favourite orders without changing its inputs: normalize() cleans a stored order against
 * the current favourites, and move() reorders visible entries around the hidden ones.
 */
#include "stores/market/WatchlistOrder.h"

#include "market/instruments/Instrument.h"

QStringList WatchlistOrder::normalize(const QStringList &order, const QSet<QString> &favorites,
                                      const QList<Instrument> &instruments)
{
    QStringList kept;
    QSet<QString> seen;
    const auto consider = [&](const QString &symbol) {
        if (favorites.contains(symbol) && !seen.contains(symbol)) {
            seen.insert(symbol);
            kept.append(symbol);
        }
    };
    for (const QString &symbol : order)
        consider(symbol);
    for (const Instrument &instrument : instruments)
        consider(instrument.symbol);
    return kept;
}

QStringList WatchlistOrder::move(const QStringList &order, const QString &source, const QString &target,
                                 const QSet<QString> &visible, bool after)
{
    if (source == target || !visible.contains(source) || !visible.contains(target))
        return order;
    QStringList shown;
    for (const QString &symbol : order)
        if (visible.contains(symbol))
            shown.append(symbol);
    const qsizetype from = shown.indexOf(source);
    if (from < 0)
        return order;
    // Removed before the target is looked up, so that the index already fits the shortened list.
    // Moving A after C in A, B, C leaves B, C, finds C at 1 and inserts at 2, giving B, C, A.
    shown.removeAt(from);
    const qsizetype to = shown.indexOf(target);
    if (to < 0)
        return order;
    shown.insert(after ? to + 1 : to, source);

    QStringList rebuilt = order;
    qsizetype next = 0;
    // The visible slots are refilled in turn, and their number still matches shown. With h hidden,
    // A, h, B, C becomes B, h, C, A.
    for (QString &symbol : rebuilt)
        if (visible.contains(symbol))
            symbol = shown[next++];
    return rebuilt;
}
