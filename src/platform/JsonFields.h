#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QJsonValue>
#include <QString>
#include <optional>
#include <stdexcept>

// The JSON reader's own error: a text that is no JSON, or a member missing or of the wrong
// type while decoding a value from an explicit key list. `what()` is the user's text,
// "数据格式错误" with the key when one is named; `detail()` says what failed, for logs and tests.
class JsonDecodeError : public std::runtime_error
{
public:
    explicit JsonDecodeError(const QString &detail, const QString &key = {});
    const QString &detail() const { return m_detail; }

private:
    QString m_detail;
};

namespace JsonFields {

// Required members: throw JsonDecodeError when missing or not of the type.
QString requireString(const QJsonObject &object, const QString &key);
double requireDouble(const QJsonObject &object, const QString &key);
// A whole number without fraction that fits in 64 bits; 2.5 never turns silently into 2.
qint64 requireInteger(const QJsonObject &object, const QString &key);
bool requireBool(const QJsonObject &object, const QString &key);
QJsonObject requireObject(const QJsonObject &object, const QString &key);
QJsonArray requireArray(const QJsonObject &object, const QString &key);

// Optional members: absent or null give none; another type throws JsonDecodeError.
std::optional<QString> optionalString(const QJsonObject &object, const QString &key);
std::optional<double> optionalDouble(const QJsonObject &object, const QString &key);

// Writes the member only when the value is present: absent optionals stay absent.
template <typename T>
void putOptional(QJsonObject &object, const QString &key, const std::optional<T> &value)
{
    if (value)
        object.insert(key, QJsonValue(*value));
}

// Values that have toJson() as an array of their objects.
template <typename T>
QJsonArray arrayOf(const QList<T> &values)
{
    QJsonArray array;
    for (const T &value : values)
        array.append(value.toJson());
    return array;
}

// One list element: an object that T::fromJson reads.
template <typename T>
T elementOf(const QJsonValue &element)
{
    if (!element.isObject())
        throw JsonDecodeError(QStringLiteral("a list element is not an object"));
    return T::fromJson(element.toObject());
}

// Every element must be an object that T::fromJson reads; one bad element fails the whole list.
template <typename T>
QList<T> listOf(const QJsonArray &array)
{
    QList<T> values;
    values.reserve(array.size());
    for (const QJsonValue &element : array)
        values.append(elementOf<T>(element));
    return values;
}

} // namespace JsonFields
