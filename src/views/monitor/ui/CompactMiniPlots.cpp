/*
 * Draws the two small charts of a compact tile. Each widget keeps its last input, ignores an equal
 * one, and otherwise updates its accessible name and asks for a repaint. The geometry comes from
 * CompactChartShapes at paint time, so the widgets hold data and no coordinates.
 */
#include "views/monitor/ui/CompactMiniPlots.h"

#include "market/theme/Palette.h"
#include "views/charts/ChartStroke.h"
#include "views/monitor/CompactChartShapes.h"
#include "views/theme/Opacity.h"

#include <QPainter>

namespace {

void horizontalDashes(QPainter &painter, double y, double width, const QColor &colour, double penWidth,
                      double on, double off)
{
    painter.setPen(chartStroke(painter, colour, penWidth, {on, off}));
    painter.drawLine(QPointF(0, y), QPointF(width, y));
}

} // namespace

CompactIntradayPlot::CompactIntradayPlot(const Instrument &instrument, QWidget *parent)
    : QWidget(parent), m_instrument(instrument)
{
    // Named here as well, because setInputs returns early when the first input equals the empty
    // start state and would leave the widget unnamed.
    setAccessibleName(CompactChartShapes::intradayLabel(m_series, m_instrument));
}

void CompactIntradayPlot::setInputs(const IntradaySeries &series, std::optional<double> reference)
{
    if (series == m_series && reference == m_reference)
        return;
    m_series = series;
    m_reference = reference;
    setAccessibleName(CompactChartShapes::intradayLabel(m_series, m_instrument));
    update();
}

void CompactIntradayPlot::paintEvent(QPaintEvent *)
{
    // Computed from the current size on each paint, so a resize needs no handling of its own.
    const auto shape = CompactChartShapes::intraday(m_series, m_instrument, m_reference, size());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawn in this order so that the price line covers the reference dashes and the last-price
    // dashes lie on top.
    if (shape.referenceY)
        horizontalDashes(painter, *shape.referenceY, width(), faded(Palette::muted(), 0.3), 0.5, 2, 3);
    // A single point makes no line, though its last-price dashes can still be drawn.
    if (shape.line.size() > 1) {
        painter.setPen(chartStroke(painter, shape.colour, 1.2));
        painter.drawPolyline(shape.line);
    }
    if (shape.lastY)
        horizontalDashes(painter, *shape.lastY, width(), faded(shape.colour, 0.5), 1, 3, 4);
}

CompactCandlePlot::CompactCandlePlot(QWidget *parent) : QWidget(parent)
{
    setAccessibleName(CompactChartShapes::candleLabel(m_candles));
}

void CompactCandlePlot::setCandles(const QList<Candle> &candles)
{
    // Cut down before comparing, so a change among candles that are not shown causes no repaint.
    QList<Candle> shown = CompactChartShapes::shownCandles(candles);
    if (shown == m_candles)
        return;
    m_candles = std::move(shown);
    setAccessibleName(CompactChartShapes::candleLabel(m_candles));
    update();
}

void CompactCandlePlot::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    for (const auto &candle : CompactChartShapes::candles(m_candles, size())) {
        painter.setPen(chartStroke(painter, candle.colour, 1));
        painter.drawLine(QPointF(candle.x, candle.highY), QPointF(candle.x, candle.lowY));
        // Filled after the wick, so the body covers the part of the wick that runs through it.
        painter.fillRect(candle.body, candle.colour);
    }
}
