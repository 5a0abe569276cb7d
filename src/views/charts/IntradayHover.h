#pragma once

#include "views/charts/IntradayPlotLayout.h"

#include <QPointF>
#include <optional>

// Where a hover over an intraday plot puts the crosshair.
struct IntradayHoverTarget
{
    // The sample under the pointer's slot; none over a slot without a sample.
    std::optional<int> index;
    // The pointer, only while it is over the price area (it then carries a price).
    std::optional<QPointF> pointer;

    bool operator==(const IntradayHoverTarget &) const = default;
};

// `location` is none once the hover has ended. None as the result: clear the crosshair
// (the hover ended or left the plot width).
std::optional<IntradayHoverTarget> intradayHoverTarget(const IntradayPlotLayout &layout,
                                                       std::optional<QPointF> location);
