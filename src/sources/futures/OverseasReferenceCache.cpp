/*
 * Turns the stored references and their trading days into one JSON object and back. Writing walks
 * the nested maps symbol by symbol and day by day and leaves each reference to its own conversion.
 * Reading mirrors that walk and throws at the first element of the wrong type, so a caller gets a
 * complete cache or an exception.
 */
#include "sources/futures/OverseasReferenceCache.h"

#include "platform/JsonFields.h"

#include <QJsonArray>

QJsonObject OverseasReferenceCache::toJson() const
{
    QJsonObject symbols;
    for (auto symbol = prices.cbegin(); symbol != prices.cend(); ++symbol) {
        QJsonObject days;
        for (auto day = symbol->cbegin(); day != symbol->cend(); ++day)
            days.insert(day.key(), day->toJson());
        symbols.insert(symbol.key(), days);
    }
    return {{QStringLiteral("domesticDays"), QJsonArray::fromStringList(domesticDays)},
            {QStringLiteral("prices"), symbols}};
}

OverseasReferenceCache OverseasReferenceCache::fromJson(const QJsonObject &object)
{
    const QJsonValue days = object.value(QLatin1String("domesticDays"));
    if (!days.isArray())
        throw JsonDecodeError(QStringLiteral("key \"domesticDays\" is not an array"));
    OverseasReferenceCache cache;
    for (const QJsonValue &day : days.toArray()) {
        if (!day.isString())
            throw JsonDecodeError(QStringLiteral("a domestic day is not a string"));
        cache.domesticDays.append(day.toString());
    }
    const QJsonObject symbols = JsonFields::requireObject(object, QStringLiteral("prices"));
    for (auto symbol = symbols.begin(); symbol != symbols.end(); ++symbol) {
        if (!symbol->isObject())
            throw JsonDecodeError(QStringLiteral("the prices of \"%1\" are not an object").arg(symbol.key()));
        // The entry is created before its days are read, so a symbol with an empty object comes
        // back as an empty map and is not lost.
        QMap<QString, OverseasReference> &byDay = cache.prices[symbol.key()];
        const QJsonObject references = symbol->toObject();
        for (auto day = references.begin(); day != references.end(); ++day) {
            if (!day->isObject())
                throw JsonDecodeError(QStringLiteral("the reference of \"%1\" is not an object").arg(day.key()));
            byDay.insert(day.key(), OverseasReference::fromJson(day->toObject()));
        }
    }
    return cache;
}
