#pragma once

#include <QString>
#include <QStringView>
#include <optional>

// Enumerations with text raw values keep their cases and texts beside the type
// (`allCases()`, `rawValue()`); this finds the case of a text, exactly as written.
namespace RawValues {

template <typename Cases, typename RawValue>
auto find(const Cases &allCases, RawValue rawValue, QStringView raw)
    -> std::optional<std::decay_t<decltype(*std::begin(allCases))>>
{
    for (const auto value : allCases)
        if (rawValue(value) == raw)
            return value;
    return std::nullopt;
}

} // namespace RawValues
