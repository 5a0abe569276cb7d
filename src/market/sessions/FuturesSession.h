#pragma once

#include "market/instruments/Instrument.h"

#include <QDateTime>
#include <QSet>
#include <QString>

// Which domestic futures have no night session, and when the night session runs.
namespace FuturesSession {

// Product prefixes without a night session.
const QSet<QString> &dayOnlyProducts();

// True for a domestic futures contract without a night session. `market` is the
// catalog's exchange label, empty when the caller has none; "中金所" and "广期所"
// trade only by day whatever the product.
bool isDayOnly(const Instrument &instrument, const QString &market = {});

// Whether the Beijing wall-clock minute of `moment` lies from 20:55 up to but excluding
// 02:30, whatever the machine's own time zone.
bool isNightWindow(const QDateTime &moment);

} // namespace FuturesSession
