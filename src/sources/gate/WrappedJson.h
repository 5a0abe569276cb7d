#pragma once

#include <QJsonValue>
#include <QString>

// Minute-line answers arrive as JSON inside script text ("var _market=(...);").
namespace WrappedJson {

// The JSON from the first `open` through the last `close` bracket, both included.
// MarketError(`unavailable`) when either is missing or the close does not follow the
// open; JsonDecodeError when the text between them is no JSON.
QJsonValue read(const QString &text, char16_t open, char16_t close, const QString &unavailable);

} // namespace WrappedJson
