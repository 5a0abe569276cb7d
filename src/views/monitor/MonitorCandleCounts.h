#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The monitor settings' four default candle counts as the user types them.
namespace MonitorCandleCounts {

// Four counts in 30 … 1,000,000, each written as a plain decimal integer with an optional
// sign, spaces and tabs around it allowed (not line breaks); none when any text fails.
std::optional<QList<qint64>> parse(const QStringList &texts);

// The stored counts as the fields show them: plain digits, no grouping.
QStringList texts(const QList<qint64> &counts);

// "240" four times.
QStringList defaultTexts();

// The line shown while the texts do not parse.
QString invalidText();

} // namespace MonitorCandleCounts
