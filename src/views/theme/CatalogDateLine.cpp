#include "views/theme/CatalogDateLine.h"

#include <QLocale>

std::optional<QString> catalogDateLine(const QString &label, const std::optional<QDateTime> &updated)
{
    if (!updated || !updated->isValid())
        return std::nullopt;
    return label + u' ' + QLocale().toString(updated->toLocalTime(), QLocale::ShortFormat);
}
