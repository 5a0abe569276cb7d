#pragma once

#include "market/instruments/Instrument.h"
#include "market/series/Candle.h"
#include "market/series/IntradaySeries.h"

#include <QColor>
#include <QList>
#include <QPolygonF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <optional>

// What the compact tiles' two mini charts draw, for a canvas of a given size: no axes, labels
// or volume, a handful of lines and boxes.
namespace CompactChartShapes {

// A flat range still spans a little: 0.02 % of its top, at least 0.01.
double minimumSpan(double high);

struct Intraday
{
    // The dashed reference line's height.
    std::optional<double> referenceY;
    // Through every minute, on the slots of the whole scheduled day.
    QPolygonF line;
    // The dashed last-price line's height, when it lies on the canvas.
    std::optional<double> lastY;
    // Of both the line and the last-price line.
    QColor colour;
};

// Cyan without a reference; else the colour of the last price against it (muted with no point).
Intraday intraday(const IntradaySeries &series, const Instrument &instrument, std::optional<double> reference,
                  QSizeF size);

// The candles a tile shows: the newest 20.
QList<Candle> shownCandles(const QList<Candle> &candles);

struct CandleShape
{
    double x = 0;
    double highY = 0;
    double lowY = 0;
    QRectF body;
    QColor colour;
};

// Twenty slots across the canvas whatever the number of candles, the oldest on the left.
QList<CandleShape> candles(const QList<Candle> &candles, QSizeF size);

// "当日分时，最新价格 10.52"; US stocks "常规交易时段分时…".
QString intradayLabel(const IntradaySeries &series, const Instrument &instrument);
// "最近 20 根日 K，最新收盘价 10.50".
QString candleLabel(const QList<Candle> &candles);

} // namespace CompactChartShapes
