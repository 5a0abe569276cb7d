#pragma once

#include "market/instruments/Instrument.h"

#include <QSet>
#include <QString>

// Which domestic futures have no night session.
namespace FuturesSession {

// Product prefixes without a night session.
const QSet<QString> &dayOnlyProducts();

// True for a domestic futures contract without a night session. `market` is the
// catalog's exchange label, empty when the caller has none; "中金所" and "广期所"
// trade only by day whatever the product.
bool isDayOnly(const Instrument &instrument, const QString &market = {});

} // namespace FuturesSession
