/*
 * Snaps the pointer to the nearest slot: at a slot width of 10, x = 14 gives slot 1 and x = 15
 * slot 2. Over the volume area the sample is still reported, but without a pointer.
 */
#include "views/charts/IntradayHover.h"

#include <cmath>

std::optional<IntradayHoverTarget> intradayHoverTarget(const IntradayPlotLayout &layout,
                                                       std::optional<QPointF> location)
{
    if (!location || location->x() < 0 || location->x() > layout.plotWidth())
        return std::nullopt;
    // std::round takes halves away from zero.
    const int slot = int(std::round(location->x() / layout.slotWidth()));
    const double y = location->y();
    const bool overPrices = y >= IntradayPlotLayout::top && y <= layout.plotHeight() + IntradayPlotLayout::top;
    return IntradayHoverTarget{layout.sampleAt(slot), overPrices ? location : std::nullopt};
}
