/*
 * Defines the three price display modes and gives each a stored text and a Chinese label. Reading
 * a stored text back is handed the mode list and the writing function, so there is no second table
 * of strings to keep in step.
 */
#pragma once

#include "platform/RawValues.h"

#include <QList>
#include <QString>
#include <optional>

// How stock charts show prices: forward-adjusted, backward-adjusted or raw.
enum class StockAdjustmentMode { forward, backward, none };

namespace StockAdjustmentModes {

inline const QList<StockAdjustmentMode> &allCases()
{
    static const QList<StockAdjustmentMode> all{StockAdjustmentMode::forward, StockAdjustmentMode::backward,
                                                StockAdjustmentMode::none};
    // Built on the first call and then shared by reference.
    return all;
}

// Stored in settings and in chart request keys; it must not change.
inline QString rawValue(StockAdjustmentMode mode)
{
    switch (mode) {
    case StockAdjustmentMode::forward: return QStringLiteral("forward");
    case StockAdjustmentMode::backward: return QStringLiteral("backward");
    case StockAdjustmentMode::none: return QStringLiteral("none");
    }
    // Reached just by a value outside the enumerators, which yields a null string.
    return {};
}

inline std::optional<StockAdjustmentMode> fromRawValue(QStringView raw)
{
    return RawValues::find(allCases(), rawValue, raw);
}

inline QString title(StockAdjustmentMode mode)
{
    switch (mode) {
    case StockAdjustmentMode::forward: return QStringLiteral("前复权");
    case StockAdjustmentMode::backward: return QStringLiteral("后复权");
    case StockAdjustmentMode::none: return QStringLiteral("不复权");
    }
    return {};
}

} // namespace StockAdjustmentModes
