#pragma once

#include <QDateTime>
#include <QStringView>
#include <optional>

namespace InternetDateTime {

// "2026-01-05T08:30:00.123Z" or with an offset "+08:00": the fraction of a second is
// required. None for any other shape or an impossible date or time.
std::optional<QDateTime> parseWithFraction(QStringView text);

// An HTTP date, "Sun, 29 Mar 2026 02:30:00 GMT", as UTC. None for any other shape or an
// impossible date or time.
std::optional<QDateTime> parseHttpDate(QStringView text);

} // namespace InternetDateTime
