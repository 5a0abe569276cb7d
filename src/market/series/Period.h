#pragma once

#include "platform/RawValues.h"

#include <QList>
#include <QString>
#include <optional>

// The chart period. The intraday view is a separate flag, not a period.
enum class Period { five, fifteen, hour, day, week };

namespace Periods {

inline const QList<Period> &allCases()
{
    static const QList<Period> all{Period::five, Period::fifteen, Period::hour, Period::day, Period::week};
    return all;
}

inline QString rawValue(Period p)
{
    switch (p) {
    case Period::five: return QStringLiteral("5 分");
    case Period::fifteen: return QStringLiteral("15 分");
    case Period::hour: return QStringLiteral("1 小时");
    case Period::day: return QStringLiteral("日 K");
    case Period::week: return QStringLiteral("周 K");
    }
    return {};
}

inline std::optional<Period> fromRawValue(QStringView raw)
{
    return RawValues::find(allCases(), rawValue, raw);
}

// Minutes per bar; day and week both count a trading day as 240 minutes.
inline int scale(Period p)
{
    switch (p) {
    case Period::five: return 5;
    case Period::fifteen: return 15;
    case Period::hour: return 60;
    case Period::day:
    case Period::week: return 240;
    }
    return 240;
}

} // namespace Periods
