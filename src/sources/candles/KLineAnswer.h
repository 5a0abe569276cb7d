#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <initializer_list>
#include <optional>

// The shared reading of K-line answers: a JSON array of bar objects somewhere inside
// a script wrapper, with every field under a long or a short key.
namespace KLineAnswer {

// The objects of the array from the first "[" to the last "]": MarketError(`unavailable`)
// without such an array or when an element is no object, JsonDecodeError for invalid JSON.
QList<QJsonObject> rows(const QString &text, const QString &unavailable);

// The first present of "day", "d", "date"; none when none is present or that one is no text.
std::optional<QString> day(const QJsonObject &row);

// The first key whose value reads as a finite number.
std::optional<double> number(const QJsonObject &row, std::initializer_list<QLatin1StringView> keys);

// The first key whose value reads as a finite number greater than 0.
std::optional<double> positive(const QJsonObject &row, std::initializer_list<QLatin1StringView> keys);

} // namespace KLineAnswer
