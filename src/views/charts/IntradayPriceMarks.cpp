/*
 * Turns prices into gutter marks holding height, text, percentage and colour. The grid and the
 * latest price both go through intradayPriceMark(), so they format a price alike.
 */
#include "views/charts/IntradayPriceMarks.h"

#include "market/theme/Palette.h"
#include "views/charts/ChangeText.h"
#include "market/theme/PriceFormat.h"
#include "views/charts/IntradayColours.h"

IntradayPriceMark intradayPriceMark(const IntradayPlotLayout &layout, double value, int priceDecimals)
{
    IntradayPriceMark mark{layout.y(value), price(value, priceDecimals), std::nullopt, Palette::muted()};
    const std::optional<double> reference = layout.reference();
    // Without a positive reference the mark keeps no percentage and the muted colour; the test
    // also rules out a division by zero.
    if (reference && *reference > 0) {
        // A value of 10.5 against a reference of 10 gives 5 percent.
        const double change = (value / *reference - 1) * 100;
        mark.percent = signedPercent(change);
        mark.percentColour = Palette::move(change);
    }
    return mark;
}

QList<IntradayPriceMark> intradayGrid(const IntradayPlotLayout &layout, int priceDecimals)
{
    QList<IntradayPriceMark> grid;
    const IntradayPriceScale &scale = layout.scale();
    // Goes from the top down: lower 10 and spread 2 give 12, 11.5, 11, 10.5 and 10.
    for (int n = 4; n >= 0; --n)
        grid.append(intradayPriceMark(layout, scale.lower + scale.spread * n * 0.25, priceDecimals));
    return grid;
}

std::optional<IntradayLatestPrice> intradayLatestPrice(const IntradayPlotLayout &layout, int priceDecimals)
{
    const auto &samples = layout.timeline().samples;
    if (samples.isEmpty())
        return std::nullopt;
    IntradayPriceMark mark = intradayPriceMark(layout, samples.last().point.price, priceDecimals);
    // The colour is copied out before the mark is moved into the result.
    const QColor colour = mark.percent ? mark.percentColour : IntradayColours::price();
    return IntradayLatestPrice{std::move(mark), colour};
}
