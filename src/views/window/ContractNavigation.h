#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// Page Up / Page Down through a list of symbols, wrapping around.
namespace ContractNavigation {

// The symbol before `selected` (direction <= 0) or after it (direction > 0); from outside the
// list, the last or the first. Absent for an empty list.
std::optional<QString> next(const QStringList &symbols, const QString &selected, int direction);

} // namespace ContractNavigation
