#pragma once

#include "market/series/Candle.h"
#include "sources/indicators/IndicatorLine.h"
#include "views/charts/CandleAxisLayout.h"
#include "views/charts/ChartTimeIndex.h"

#include <QList>
#include <QSizeF>
#include <QString>
#include <optional>

// Where the candle plot puts things: the price pane from y = 12 to 12 + h over the plot width
// w, the price labels in the 65 to its right, the volume bars above H − 22.
struct CandlePlotGeometry
{
    static constexpr double top = 12;
    static constexpr double gutter = 65;
    static constexpr double timeStrip = 26;
    static constexpr double volumeBase = 22;
    static constexpr int gridLines = 5;

    QSizeF size;
    bool volumeShown = false;
    double w = 1;
    // The price pane's bottom before its height is clamped; the volume pane lies below it.
    double b = 0;
    double h = 1;
    double lower = 0;
    double spread = 1;
    double step = 1;

    // The price range of the window's candles and line values, padded; one slot per axis time.
    static CandlePlotGeometry make(QSizeF size, bool volumeShown, const QList<Candle> &candles, IndexRange window,
                                   const QList<IndicatorLine> &lines, const CandleAxisLayout &layout);

    double y(double price) const { return top + (1 - (price - lower) / spread) * h; }
    double slotLeft(double position) const { return position * step; }
    double slotCentre(double position) const { return (position + 0.5) * step; }
    double gridY(int line) const { return top + h * line / (gridLines - 1); }
    // The price of a grid line: the range's top for line 0, `lower` for the last.
    double gridPrice(int line) const { return lower + spread * (1 - double(line) / (gridLines - 1)); }
    QString gridLabel(int line, int priceDecimals) const;
    // The axis slot under plot x, none outside 0 ≤ x < w.
    std::optional<int> slotAt(double x) const;
};
