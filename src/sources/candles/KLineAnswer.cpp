/*
 * Cuts the JSON array of bars out of a script answer and reads single fields from its objects.
 * `rows` throws when the text as a whole cannot be used. The field readers return nothing instead,
 * so the caller decides whether a bad field costs it the bar or just that value.
 */
#include "sources/candles/KLineAnswer.h"

#include "market/quotes/MarketError.h"
#include "platform/JsonFields.h"
#include "platform/StrictNumber.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace KLineAnswer {

namespace {

template <typename Accept>
std::optional<double> firstNumber(const QJsonObject &row, std::initializer_list<QLatin1StringView> keys, Accept accept)
{
    for (QLatin1StringView key : keys) {
        // A key whose value does not read, or is refused by `accept`, gives way to the next one:
        // `positive` passes over a "close" of 0 and still tries "c".
        const auto value = StrictNumber::fromJson(row.value(key));
        if (value && accept(*value))
            return value;
    }
    return std::nullopt;
}

} // namespace

QList<QJsonObject> rows(const QString &text, const QString &unavailable)
{
    // A text such as `x=([{...}]);` is cut down to `[{...}]`. The wrapper itself must hold no
    // square brackets, or the cut grows beyond the array.
    const qsizetype open = text.indexOf(u'[');
    const qsizetype close = text.lastIndexOf(u']');
    if (open < 0 || close < 0 || open > close)
        throw MarketError(unavailable);

    QJsonParseError error;
    const QByteArray json = QStringView(text).sliced(open, close - open + 1).toUtf8();
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        throw JsonDecodeError(error.errorString());
    if (!document.isArray())
        throw MarketError(unavailable);

    const QJsonArray array = document.array();
    QList<QJsonObject> objects;
    objects.reserve(array.size());
    for (const QJsonValue &element : array) {
        if (!element.isObject())
            throw MarketError(unavailable);
        objects.append(element.toObject());
    }
    // An empty array is no error here and gives an empty list, which the caller has to check for.
    return objects;
}

std::optional<QString> day(const QJsonObject &row)
{
    for (const char *key : {"day", "d", "date"}) {
        const auto found = row.constFind(QLatin1StringView(key));
        if (found == row.constEnd())
            continue;
        // Unlike the numbers, the first key present decides: a "day" of 5 gives none even when "d"
        // holds text.
        if (!found->isString())
            return std::nullopt;
        return found->toString();
    }
    return std::nullopt;
}

std::optional<double> number(const QJsonObject &row, std::initializer_list<QLatin1StringView> keys)
{
    return firstNumber(row, keys, [](double) { return true; });
}

std::optional<double> positive(const QJsonObject &row, std::initializer_list<QLatin1StringView> keys)
{
    return firstNumber(row, keys, [](double value) { return value > 0; });
}

} // namespace KLineAnswer
