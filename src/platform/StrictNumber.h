#pragma once

#include <QJsonValue>
#include <QStringView>
#include <optional>

// Reads a number from its text form: the whole text must be one decimal literal
// (optional sign, digits with an optional fraction, optional exponent) and the
// value must be finite. Surrounding blanks, hex, "inf" and "nan" are refused.
namespace StrictNumber {

std::optional<double> parse(QStringView text);
std::optional<double> parse(QByteArrayView text);

// A JSON number and a JSON text with the same digits read alike; any other JSON type gives none.
std::optional<double> fromJson(const QJsonValue &value);

// The text form of a JSON value as the services write it: strings as they stand,
// numbers in their shortest round-trip form; none for other types.
std::optional<QString> textForm(const QJsonValue &value);

} // namespace StrictNumber
