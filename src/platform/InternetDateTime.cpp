#include "platform/InternetDateTime.h"

#include <QRegularExpression>

namespace InternetDateTime {

std::optional<QDateTime> parseWithFraction(QStringView text)
{
    // Qt's ISO reader also takes a time without fraction or zone: the shape is checked first.
    // One per thread: a QRegularExpression is reentrant, not thread-safe, and worker threads check catalog rows.
    static thread_local const QRegularExpression shape(QRegularExpression::anchoredPattern(
        QStringLiteral("[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}\\.[0-9]+(Z|[+-][0-9]{2}:[0-9]{2})")));
    if (!shape.match(text).hasMatch())
        return std::nullopt;
    const QDateTime parsed = QDateTime::fromString(text.toString(), Qt::ISODateWithMs);
    if (!parsed.isValid())
        return std::nullopt;
    return parsed;
}

} // namespace InternetDateTime
