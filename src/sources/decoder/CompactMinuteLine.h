#pragma once

#include <QJsonObject>
#include <QList>

namespace CompactHistory {

class BitReader;

// Format 136, the minute line of one trading day, read after the 18-bit header at the given
// level (0 to 2). Rows: "volume", "price", "avg_price"; the first also "date" and "prevclose".
QList<QJsonObject> minuteLine(BitReader &in, int level);

} // namespace CompactHistory
