#pragma once

#include <QJsonObject>
#include <QList>

namespace CompactHistory {

class BitReader;

// Format 3466, daily bars with extra fields, read after the 18-bit header. Rows: "date",
// "open", "high", "low", "close", "volume", "amount", with "prevclose" when the record carried
// a base price and "postVol", "postAmt" while after-hours fields are on. A payload without its
// end marker is malformed.
QList<QJsonObject> extendedBars(BitReader &in);

} // namespace CompactHistory
