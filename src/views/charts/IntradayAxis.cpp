/*
 * Derives the time axis's texts and positions from a finished layout without painting; x positions
 * follow the slot grid, y is common to the labels.
 */
#include "views/charts/IntradayAxis.h"

namespace {

// Labels are centred vertically this far above the bottom edge.
constexpr double labelLift = 5;

} // namespace

IntradayAxis IntradayAxis::of(const IntradayPlotLayout &layout)
{
    using Anchor = TextAnchor;
    IntradayAxis axis;
    const QStringList &minutes = layout.timeline().minutes;
    const QStringList &days = layout.timeline().days;
    const qsizetype n = minutes.size();
    const double y = layout.height() - labelLift;

    if (days.size() == 1) {
        if (n >= 1) {
            // The middle index is truncated: 4 minutes give 1.5, so minutes[1] is the text at the
            // centre.
            axis.labels = {{minutes.first(), QPointF(0, y), Anchor::leading},
                           {minutes[qsizetype((n - 1) * 0.5)], QPointF(layout.plotWidth() * 0.5, y), Anchor::centre},
                           {minutes.last(), QPointF(layout.plotWidth(), y), Anchor::trailing}};
        }
        return axis;
    }
    for (qsizetype w = 0; w < days.size(); ++w) {
        // Each day takes n slots: with 240 minutes the third day (w = 2) starts at slot 480.
        const double x0 = double(w * n) * layout.slotWidth();
        if (w > 0)
            axis.separators.append(x0);
        axis.labels.append({days[w].right(5), QPointF(x0 + double(n - 1) * layout.slotWidth() * 0.5, y), Anchor::centre});
    }
    return axis;
}
