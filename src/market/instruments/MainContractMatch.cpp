/*
 * Converts a main-contract record to and from JSON, leaving the nested catalog row to
 * CatalogEntry's own conversion. Both methods must keep the same four keys.
 */
#include "market/instruments/MainContractMatch.h"

#include "platform/JsonFields.h"

QJsonObject MainContractMatch::toJson() const
{
    return QJsonObject{
        {QStringLiteral("entry"), entry.toJson()},
        {QStringLiteral("tradingDay"), tradingDay},
        {QStringLiteral("openInterest"), openInterest},
        {QStringLiteral("volume"), volume},
    };
}

MainContractMatch MainContractMatch::fromJson(const QJsonObject &object)
{
    // Values are matched to members by position. The last two are both doubles, so swapping them
    // would compile and silently exchange open interest and volume.
    return MainContractMatch{CatalogEntry::fromJson(JsonFields::requireObject(object, QStringLiteral("entry"))),
                             JsonFields::requireString(object, QStringLiteral("tradingDay")),
                             JsonFields::requireDouble(object, QStringLiteral("openInterest")),
                             JsonFields::requireDouble(object, QStringLiteral("volume"))};
}
