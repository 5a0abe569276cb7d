#pragma once

#include "market/quotes/PriceLimits.h"
#include "market/series/Candle.h"
#include "market/theme/Palette.h"
#include "sources/indicators/IndicatorLine.h"
#include "views/charts/CandleAxisLayout.h"
#include "views/charts/CandlePlotGeometry.h"
#include "views/charts/ChartTimeIndex.h"

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QString>
#include <optional>

class QPainter;

// Everything one frame of the candle plot draws.
struct CandlePlotScene
{
    const CandlePlotGeometry &geometry;
    // All candles of the series; the plot draws `window` of them.
    const QList<Candle> &candles;
    IndexRange window;
    const CandleAxisLayout &layout;
    const QList<IndicatorLine> &lines;
    bool bandFill = true;
    double lineWidth = 1;
    // Following the latest candle and the window ends at it.
    bool atLatest = false;
    std::optional<PriceLimits> priceLimits;
    int priceDecimals = 2;
    // What the caller fills behind the plot.
    QColor background = Palette::bg();
};

// The candle plot drawn with any painter: grid, band fill, candles and volume, indicator lines,
// contract switches, last price, limits and axis times, in that order. Nothing is drawn behind
// the plot; the caller fills its background.
namespace CandlePlotPainter {

// A contract switch at the slot's left edge; labelled with the new contract's code when it
// keeps clear of the previous label and of the price gutter.
struct SwitchMark
{
    double x = 0;
    std::optional<QString> label;
    bool operator==(const SwitchMark &) const = default;
};

QList<SwitchMark> switchMarks(const CandlePlotScene &scene);
// The closed outline between "BOLL上" and "BOLL下" over the offsets where both have a value;
// empty when either line is missing or never both present.
QPainterPath band(const CandlePlotScene &scene);

void paint(QPainter &painter, const CandlePlotScene &scene);

} // namespace CandlePlotPainter
