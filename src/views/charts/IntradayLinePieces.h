#pragma once

#include "views/charts/IntradayPlotLayout.h"

#include <QList>
#include <QPolygonF>

// The connected pieces of the price or average line. Every day is its own piece; missing
// minutes inside a day are bridged; a sample without an average breaks the average line.
enum class IntradayLine { price, average };

QList<QPolygonF> intradayLinePieces(const IntradayPlotLayout &layout, IntradayLine line);
