#pragma once

#include <QJsonObject>
#include <QList>
#include <QStringView>

// Decodes one payload of the quote service's compact history text: one day of the A-share
// history script (minute rows "date", "price", "avg_price", "volume") or the whole Hong Kong
// daily K-line script (rows "date", "open", "high", "low", "close", "volume"). Dates are
// "yyyy-MM-ddT00:00:00.000Z"; every other value is a number.
namespace IntradayDecoder {

// Never throws; an empty list stands for every failure. Work and memory are bounded by the
// length of the text.
QList<QJsonObject> rows(QStringView text);

} // namespace IntradayDecoder
