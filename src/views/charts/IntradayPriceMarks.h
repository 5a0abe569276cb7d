#pragma once

#include "views/charts/IntradayPlotLayout.h"

#include <QColor>
#include <QList>
#include <QString>
#include <optional>

// A price written in the plot's gutter: the price, and its change against a positive
// reference coloured by its sign.
struct IntradayPriceMark
{
    double y = 0;
    QString price;
    std::optional<QString> percent;
    QColor percentColour;
};

IntradayPriceMark intradayPriceMark(const IntradayPlotLayout &layout, double price, int priceDecimals);

// The five grid prices, top to bottom.
QList<IntradayPriceMark> intradayGrid(const IntradayPlotLayout &layout, int priceDecimals);

// The last sample's price and the colour of its line: the change's colour with a positive
// reference, else the price line's cyan. None without samples.
struct IntradayLatestPrice
{
    IntradayPriceMark mark;
    QColor colour;
};

std::optional<IntradayLatestPrice> intradayLatestPrice(const IntradayPlotLayout &layout, int priceDecimals);
