#pragma once

#include <QPointF>
#include <QString>

// A point as saved text: the two coordinates in braces, a comma and a blank between them
// ("{16, 884}").
namespace PointText {

QString format(QPointF point);
// A text that does not read as a point gives (0, 0).
QPointF parse(const QString &text);

} // namespace PointText
