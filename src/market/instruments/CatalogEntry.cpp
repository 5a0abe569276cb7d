/*
 * Filters catalog rows by market label, extracts their instruments and converts rows to and from
 * JSON. Both directions must use the same keys, or files already written stop loading.
 */
#include "market/instruments/CatalogEntry.h"

#include "platform/JsonFields.h"

bool CatalogEntry::matchesMarket(const QString &label) const
{
    // This label spans US and Hong Kong stocks, so it is decided by the symbol and not by the
    // stored market; US indices do not match.
    if (label == u"海外股票")
        return instrument.foreignStock();
    return market == label;
}

QList<Instrument> CatalogEntry::instrumentsOf(const QList<CatalogEntry> &entries)
{
    QList<Instrument> instruments;
    instruments.reserve(entries.size());
    for (const CatalogEntry &entry : entries)
        instruments.append(entry.instrument);
    return instruments;
}

QJsonObject CatalogEntry::toJson() const
{
    QJsonObject object{
        {QStringLiteral("instrument"), instrument.toJson()},
        {QStringLiteral("market"), market},
        {QStringLiteral("kind"), kind},
    };
    JsonFields::putOptional(object, QStringLiteral("englishName"), englishName);
    return object;
}

CatalogEntry CatalogEntry::fromJson(const QJsonObject &object)
{
    // The values fill the members in declaration order, so reordering the struct means reordering
    // these too.
    return CatalogEntry{Instrument::fromJson(JsonFields::requireObject(object, QStringLiteral("instrument"))),
                        JsonFields::requireString(object, QStringLiteral("market")),
                        JsonFields::requireString(object, QStringLiteral("kind")),
                        JsonFields::optionalString(object, QStringLiteral("englishName"))};
}
