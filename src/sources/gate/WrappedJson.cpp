/*
 * Cuts the bracketed part out of a script text and parses it as JSON, throwing one error type when
 * the brackets are unusable and another when the parse fails.
 */
#include "sources/gate/WrappedJson.h"

#include "market/quotes/MarketError.h"
#include "platform/JsonFields.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace WrappedJson {

QJsonValue read(const QString &text, char16_t open, char16_t close, const QString &unavailable)
{
    // First open and last close keep nested brackets whole: with square brackets, "x=[1,[2]];"
    // yields "[1,[2]]".
    const qsizetype first = text.indexOf(QChar(open));
    const qsizetype last = text.lastIndexOf(QChar(close));
    if (first < 0 || last <= first)
        throw MarketError(unavailable);

    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QStringView(text).sliced(first, last - first + 1).toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        throw JsonDecodeError(error.errorString());
    return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

} // namespace WrappedJson
