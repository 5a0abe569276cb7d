/*
 * Writes a point as braced text and reads it back, giving the zero point for text that does not
 * match or does not convert.
 */
#include "views/monitor/PointText.h"

#include <QRegularExpression>

namespace PointText {

namespace {

QString coordinate(double value)
{
    // Up to 15 significant digits without trailing zeros: 884 gives "884".
    return QString::number(value, 'g', 15);
}

} // namespace

QString format(QPointF point)
{
    return u'{' + coordinate(point.x()) + QStringLiteral(", ") + coordinate(point.y()) + u'}';
}

QPointF parse(const QString &text)
{
    // Blanks are optional and ".5" is accepted, but "5." is not, nor are "inf" and "nan".
    static const QRegularExpression form(
        QStringLiteral(R"(^\s*\{\s*([-+]?[0-9]*\.?[0-9]+(?:[eE][-+]?[0-9]+)?)\s*,\s*([-+]?[0-9]*\.?[0-9]+(?:[eE][-+]?[0-9]+)?)\s*\}\s*$)"));
    const auto match = form.match(text);
    if (!match.hasMatch())
        return {};
    bool xRead = false;
    bool yRead = false;
    const double x = match.captured(1).toDouble(&xRead);
    const double y = match.captured(2).toDouble(&yRead);
    // Text can match and still fail here, as 1e999 does by overflowing.
    return xRead && yRead ? QPointF(x, y) : QPointF();
}

} // namespace PointText
