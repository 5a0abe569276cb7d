/*
 * Maps each main-chart indicator to its fixed text and back. The texts are stored in JSON, so
 * changing one makes settings saved with the old text unreadable.
 */
#include "sources/indicators/MainIndicator.h"

#include "platform/RawValues.h"

namespace MainIndicators {

const QList<MainIndicator> &allCases()
{
    static const QList<MainIndicator> all{MainIndicator::none, MainIndicator::ma, MainIndicator::ema,
                                          MainIndicator::boll, MainIndicator::custom};
    return all;
}

QString rawValue(MainIndicator indicator)
{
    switch (indicator) {
    case MainIndicator::none: return QStringLiteral("无主图指标");
    case MainIndicator::ma: return QStringLiteral("MA");
    case MainIndicator::ema: return QStringLiteral("EMA");
    case MainIndicator::boll: return QStringLiteral("BOLL");
    case MainIndicator::custom: return QStringLiteral("自定义组合");
    }
    // Reached only by a value outside the enumerators, such as a bad cast.
    return {};
}

std::optional<MainIndicator> fromRawValue(QStringView raw)
{
    // Reading reuses rawValue, so both directions share one table; a new enumerator must be added
    // to allCases as well.
    return RawValues::find(allCases(), rawValue, raw);
}

} // namespace MainIndicators
