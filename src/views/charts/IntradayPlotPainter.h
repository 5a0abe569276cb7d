#pragma once

#include "market/quotes/PriceLimits.h"
#include "views/charts/IntradayPlotLayout.h"

#include <QPointF>
#include <optional>

class QPainter;

// The layers of an intraday plot, each painted into any painter in the plot's coordinates.
namespace IntradayPlotPainter {

// The main canvas: grid with price and percentage labels, reference line, price and
// average lines, volume bars, today's limit marks and the time axis.
void paintCanvas(QPainter &painter, const IntradayPlotLayout &layout, int priceDecimals,
                 const std::optional<PriceLimits> &priceLimits);

// The dashed line and the gutter label at the latest price; nothing without samples.
void paintLatestPrice(QPainter &painter, const IntradayPlotLayout &layout, int priceDecimals);

// The horizontal line at the pointer and the price under it, over the gutter labels.
void paintPriceCrosshair(QPainter &painter, const IntradayPlotLayout &layout, QPointF pointer, int priceDecimals);

} // namespace IntradayPlotPainter
