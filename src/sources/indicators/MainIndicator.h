#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

// Which family of lines the main chart shows. The raw value is also the identity and the JSON form.
enum class MainIndicator { none, ma, ema, boll, custom };

namespace MainIndicators {

const QList<MainIndicator> &allCases();
QString rawValue(MainIndicator indicator);
// Exactly the five raw values, case-sensitive; anything else gives none.
std::optional<MainIndicator> fromRawValue(QStringView raw);

} // namespace MainIndicators
