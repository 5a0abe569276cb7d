#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// `label`, a space and the date a catalog or directory was updated in local time, numeric
// date and short time ("2026/12/17 17:32") whatever the locale; none without a valid date.
// Each window keeps its label.
std::optional<QString> catalogDateLine(const QString &label, const std::optional<QDateTime> &updated);
