#pragma once

#include "market/series/IntradaySeries.h"

#include <QJsonObject>
#include <QList>
#include <optional>

// One earlier A-share day from the decoded rows of its history segment.
namespace ShareHistoryDay {

// Rows ("date", "price", "avg_price", "volume") labelled by index with the A-share
// minutes; a row of 242 loses the extra midday minute (index 120), rows past the last
// minute are ignored. A row counts only with a numeric price above 0. None when the
// first row has no date or no row counts.
std::optional<IntradaySeries> fromRows(QList<QJsonObject> rows);

} // namespace ShareHistoryDay
