/*
 * Writes a monitor panel's chart choice as a two-field JSON object and reads it back, without
 * checking that the text names a period.
 */
#include "stores/market/MonitorChartPreference.h"

#include "platform/JsonFields.h"

QJsonObject MonitorChartPreference::toJson() const
{
    return {{QStringLiteral("period"), period}, {QStringLiteral("intraday"), intraday}};
}

MonitorChartPreference MonitorChartPreference::fromJson(const QJsonObject &object)
{
    return {JsonFields::requireString(object, QStringLiteral("period")),
            JsonFields::requireBool(object, QStringLiteral("intraday"))};
}
