#pragma once

#include <QJsonObject>
#include <QList>

namespace CompactHistory {

class BitReader;

// Format 1479, daily bars, read after the 18-bit header. Rows: "date", "open", "high", "low",
// "close", "volume". Any read past the end makes the payload malformed.
QList<QJsonObject> dailyBars(BitReader &in);

} // namespace CompactHistory
