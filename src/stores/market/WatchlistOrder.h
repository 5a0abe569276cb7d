#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

struct Instrument;

// The ordering rules of favourite lists.
namespace WatchlistOrder {

// The stored order first, then the instruments' symbols; only favourites, each once.
// A favourite in neither list gets no place.
QStringList normalize(const QStringList &order, const QSet<QString> &favorites, const QList<Instrument> &instruments);

// Moves `source` before `target` (after it when `after`) among the visible entries only;
// hidden entries keep their positions. Unchanged when either is not visible or both are one.
QStringList move(const QStringList &order, const QString &source, const QString &target,
                 const QSet<QString> &visible, bool after);

} // namespace WatchlistOrder
