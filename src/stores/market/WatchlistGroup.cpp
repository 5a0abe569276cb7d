/*
 * Converts watch-list groups to and from JSON, with the list forms handing their elements to the
 * JsonFields helpers.
 */
#include "stores/market/WatchlistGroup.h"

#include "platform/JsonFields.h"

QJsonObject WatchlistGroup::toJson() const
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("name"), name},
            {QStringLiteral("symbols"), QJsonArray::fromStringList(symbols)}};
}

// The symbols are checked for type alone: repeated and unknown ones are accepted here, and
// MarketStore::restoreGroups() drops them afterwards.
WatchlistGroup WatchlistGroup::fromJson(const QJsonObject &object)
{
    const QJsonValue list = object.value(QStringLiteral("symbols"));
    if (!list.isArray())
        throw JsonDecodeError(QStringLiteral("symbols is missing or not a list"));
    QStringList symbols;
    for (const QJsonValue &symbol : list.toArray()) {
        // Tested explicitly because toString() turns a non-string into an empty text, which would
        // pass as a symbol.
        if (!symbol.isString())
            throw JsonDecodeError(QStringLiteral("a group symbol is not text"));
        symbols.append(symbol.toString());
    }
    return {JsonFields::requireString(object, QStringLiteral("id")),
            JsonFields::requireString(object, QStringLiteral("name")), symbols};
}

QJsonArray WatchlistGroup::toJson(const QList<WatchlistGroup> &groups)
{
    return JsonFields::arrayOf(groups);
}

QList<WatchlistGroup> WatchlistGroup::fromJson(const QJsonArray &array)
{
    return JsonFields::listOf<WatchlistGroup>(array);
}
