#pragma once

#include <QHash>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <optional>

// Where a dragged watch-list row lands: beside `symbol`, below it when `after`.
struct ReorderDestination
{
    QString symbol;
    bool after = false;

    bool operator==(const ReorderDestination &) const = default;
};

// Among the listed rows other than `source` that have a frame, the first whose vertical
// midpoint lies below `y` (the row goes before it), else the last of them (the row goes after
// it); none without such rows. `y` and the frames share one coordinate space.
std::optional<ReorderDestination> reorderDestination(const QStringList &listed, const QString &source, double y,
                                                     const QHash<QString, QRectF> &frames);
