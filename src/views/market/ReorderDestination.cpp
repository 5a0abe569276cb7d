/*
 * Finds where a dragged row lands in one pass down the listed symbols, relying on the frames lying
 * in the same order from top to bottom.
 */
#include "views/market/ReorderDestination.h"

std::optional<ReorderDestination> reorderDestination(const QStringList &listed, const QString &source, double y,
                                                     const QHash<QString, QRectF> &frames)
{
    std::optional<QString> last;
    for (const QString &symbol : listed) {
        if (symbol == source)
            continue;
        const auto frame = frames.constFind(symbol);
        if (frame == frames.cend())
            continue;
        // With midpoints 10, 30 and 50, a `y` of 30 passes the second row, since equality does not
        // count, and lands before the third.
        if (frame->center().y() > y)
            return ReorderDestination{symbol, false};
        last = symbol;
    }
    if (!last)
        return std::nullopt;
    return ReorderDestination{*last, true};
}
