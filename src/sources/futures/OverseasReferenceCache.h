#pragma once

#include "sources/futures/OverseasReference.h"

#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>

// The stored overseas references and the domestic trading days they are chosen by.
struct OverseasReferenceCache
{
    // "yyyy-MM-dd"
    QStringList domesticDays;
    // symbol -> day -> that day's reference
    QMap<QString, QMap<QString, OverseasReference>> prices;

    // {"domesticDays": [day], "prices": {symbol: {day: reference}}}. Reading needs both
    // keys with their types throughout; any fault fails the whole cache (JsonDecodeError).
    QJsonObject toJson() const;
    static OverseasReferenceCache fromJson(const QJsonObject &object);

    bool operator==(const OverseasReferenceCache &) const = default;
};
