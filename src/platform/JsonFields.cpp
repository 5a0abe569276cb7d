/*
 * Reads typed fields out of a JSON object and throws JsonDecodeError when one does not fit. The
 * required readers fetch through one look-up, then check the type before converting, because Qt's
 * own conversions return a default on a mismatch instead of failing. The optional readers skip
 * that look-up and accept an absent key. No state is kept between calls.
 */
#include "platform/JsonFields.h"

#include <cmath>

namespace {

// Key "price" gives "数据格式错误（price）"; an empty key leaves the brackets out.
QString userText(const QString &key)
{
    const QString text = QStringLiteral("数据格式错误");
    return key.isEmpty() ? text : text + u'（' + key + u'）';
}

} // namespace

// what() carries the user's text in UTF-8, while the English detail is kept apart in m_detail.
JsonDecodeError::JsonDecodeError(const QString &detail, const QString &key)
    : std::runtime_error(userText(key).toStdString()), m_detail(detail)
{
}

namespace JsonFields {

namespace {

// A key present with null passes here and is then refused by the caller's type check, so it
// reports a wrong type, not a missing key.
QJsonValue require(const QJsonObject &object, const QString &key)
{
    const auto it = object.constFind(key);
    if (it == object.constEnd())
        throw JsonDecodeError(QStringLiteral("missing key \"%1\"").arg(key), key);
    return *it;
}

[[noreturn]] void wrongType(const QString &key, const char *expected)
{
    throw JsonDecodeError(QStringLiteral("key \"%1\" is not %2").arg(key, QLatin1String(expected)), key);
}

} // namespace

QString requireString(const QJsonObject &object, const QString &key)
{
    const QJsonValue v = require(object, key);
    if (!v.isString())
        wrongType(key, "a string");
    return v.toString();
}

double requireDouble(const QJsonObject &object, const QString &key)
{
    const QJsonValue v = require(object, key);
    if (!v.isDouble())
        wrongType(key, "a number");
    return v.toDouble();
}

qint64 requireInteger(const QJsonObject &object, const QString &key)
{
    const double number = requireDouble(object, key);
    // 2^63 is exact as a double; the upper bound is exclusive.
    constexpr double limit = 9223372036854775808.0;
    // Written as a negated range so that NaN, which fails every comparison, is refused too. 3.0
    // passes; 2.5 truncates to 2 and is refused.
    if (!(number >= -limit && number < limit) || std::trunc(number) != number)
        wrongType(key, "an integer");
    // Read again from the JSON value, since a double rounds above 2^53: 9007199254740993 would
    // come back as 9007199254740992.
    return object.value(key).toInteger();
}

bool requireBool(const QJsonObject &object, const QString &key)
{
    const QJsonValue v = require(object, key);
    if (!v.isBool())
        wrongType(key, "a boolean");
    return v.toBool();
}

QJsonObject requireObject(const QJsonObject &object, const QString &key)
{
    const QJsonValue v = require(object, key);
    if (!v.isObject())
        wrongType(key, "an object");
    return v.toObject();
}

QJsonArray requireArray(const QJsonObject &object, const QString &key)
{
    const QJsonValue v = require(object, key);
    if (!v.isArray())
        wrongType(key, "an array");
    return v.toArray();
}

std::optional<QString> optionalString(const QJsonObject &object, const QString &key)
{
    const QJsonValue v = object.value(key);
    // Absent and null both mean none; a value of another type still throws.
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    if (!v.isString())
        wrongType(key, "a string");
    return v.toString();
}

std::optional<double> optionalDouble(const QJsonObject &object, const QString &key)
{
    const QJsonValue v = object.value(key);
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    if (!v.isDouble())
        wrongType(key, "a number");
    return v.toDouble();
}

} // namespace JsonFields
