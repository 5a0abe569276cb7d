#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>
#include <optional>

// How the system reads a domestic futures contract code (the symbol after "nf_", as stored).
namespace MainContractResolver {

// One to three capital letters and three or four digits ending in a month 01-12 (RB2505, SR505).
bool isDeliveryCode(QStringView code);

// The leading run of letters, case kept (RB of RB2505; empty for 2505).
QString prefix(QStringView code);

// The current day in Beijing, "yyyy-MM-dd", whatever the machine's zone.
QString today();
// The Beijing day of an instant.
QString today(const QDateTime &now);

// year * 100 + month of a delivery code. A three-digit code's year lies in the as-of
// decade, moved ten years on when that is more than five years before the as-of year.
std::optional<int> deliveryMonth(QStringView code, QStringView asOfDay);

} // namespace MainContractResolver
