#pragma once

#include <QDateTime>

// Instants as the JSON caches store them: seconds since 2001-01-01 00:00:00 UTC, with a fraction.
namespace ReferenceDate {

double seconds(const QDateTime &instant);
QDateTime instant(double seconds);

} // namespace ReferenceDate
