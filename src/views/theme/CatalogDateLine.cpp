#include "views/theme/CatalogDateLine.h"

std::optional<QString> catalogDateLine(const QString &label, const std::optional<QDateTime> &updated)
{
    if (!updated || !updated->isValid())
        return std::nullopt;
    // A fixed pattern, not the locale's short form: under an English or C locale that reads
    // "17 Dec 2026 17:32:13", a month name in English and seconds in a Chinese line.
    return label + u' ' + updated->toLocalTime().toString(QStringLiteral("yyyy/M/d HH:mm"));
}
