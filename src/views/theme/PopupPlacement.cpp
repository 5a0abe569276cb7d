/*
 * Places popups in whole pixels: `popupBeside` holds the rule, `popupAside` runs it on mirrored
 * rectangles and mirrors the result back, and `keptInside` does the final shift.
 */
#include "views/theme/PopupPlacement.h"

#include <algorithm>

namespace {

// Mirrored across the diagonal: left and top, width and height swapped.
QRect swapped(const QRect &rect)
{
    return QRect(rect.top(), rect.left(), rect.height(), rect.width());
}

} // namespace

QRect popupBeside(const QRect &anchor, const QSize &size, const QRect &room)
{
    QRect frame(QPoint(anchor.left(), anchor.bottom() + 1), size);
    if (room.isEmpty())
        return frame;
    // `bottom()` is the last row inside a rectangle, so these differences count free rows exactly.
    const int below = room.bottom() - anchor.bottom();
    const int above = anchor.top() - room.top();
    if (size.height() > below) {
        if (size.height() <= above || above > below) {
            // Height first: `setHeight` keeps the top and would undo an earlier `moveBottom`.
            frame.setHeight(std::min(size.height(), above));
            frame.moveBottom(anchor.top() - 1);
        } else {
            frame.setHeight(std::max(0, below));
        }
    }
    return keptInside(frame, room);
}

QRect popupAside(const QRect &anchor, const QSize &size, const QRect &room)
{
    return swapped(popupBeside(swapped(anchor), size.transposed(), swapped(room)));
}

QRect keptInside(QRect frame, const QRect &room)
{
    if (room.isEmpty())
        return frame;
    // The outer `max` wins for an oversized frame.
    frame.moveLeft(std::max(room.left(), std::min(frame.left(), room.right() - frame.width() + 1)));
    frame.moveTop(std::max(room.top(), std::min(frame.top(), room.bottom() - frame.height() + 1)));
    return frame;
}
