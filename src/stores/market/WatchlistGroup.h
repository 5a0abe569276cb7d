#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// A named watch-list group: an ordered subset of the favourites.
struct WatchlistGroup
{
    // Upper-case UUID text without braces.
    QString id;
    // Trimmed, never empty, never the name of all favourites.
    QString name;
    QStringList symbols;

    // {"id", "name", "symbols"}; reading needs all three (JsonDecodeError otherwise).
    QJsonObject toJson() const;
    static WatchlistGroup fromJson(const QJsonObject &object);
    static QJsonArray toJson(const QList<WatchlistGroup> &groups);
    // One bad element fails the whole list.
    static QList<WatchlistGroup> fromJson(const QJsonArray &array);

    bool operator==(const WatchlistGroup &) const = default;
};
