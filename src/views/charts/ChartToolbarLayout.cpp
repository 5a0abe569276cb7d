/*
 * Sizes the toolbar and places its children. measure() and place() apply the same width test,
 * total with gap against available width, so the reserved height matches the rows used.
 */
#include "views/charts/ChartToolbarLayout.h"

namespace ChartToolbarLayout {

QSizeF measure(const QList<QSizeF> &sizes, std::optional<double> width)
{
    double total = 0;
    for (const QSizeF &size : sizes)
        total += size.width();
    if (sizes.size() >= 2)
        total += gap;
    const double proposed = width.value_or(total);
    // An exact fit stays on one row, as does a missing width, where proposed equals total.
    return {proposed, sizes.size() >= 2 && total > proposed ? twoRowHeight : rowHeight};
}

QList<QRectF> place(const QRectF &bounds, const QList<QSizeF> &sizes)
{
    if (sizes.isEmpty())
        return {};
    QList<QRectF> frames{QRectF(bounds.topLeft(), sizes[0])};
    if (sizes.size() < 2)
        return frames;
    const QSizeF &options = sizes[1];
    const double total = sizes[0].width() + options.width() + gap;
    // On the second row, options 20 high start at 32 + (60 - 32 - 20) / 2 = 36 below the top.
    const QPointF origin = total > bounds.width()
        ? QPointF(bounds.left() + 8, bounds.top() + rowHeight + (twoRowHeight - rowHeight - options.height()) / 2)
        : QPointF(bounds.right() - options.width(), bounds.top() + (rowHeight - options.height()) / 2);
    frames.append(QRectF(origin, options));
    return frames;
}

} // namespace ChartToolbarLayout
