#include "QtBenchmarkMain.h"
#include "market/series/Candle.h"
#include "views/charts/CandlePlotPainter.h"
#include "views/charts/ChartPreparation.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QDate>
#include <cmath>
#include <benchmark/benchmark.h>

namespace {

// The candle plot in the main window at 1400 × 880: the chart column left of the 280 watch
// list and the 220 order book, under the quote header, toolbar, legend and readout.
const QSizeF mainWindowPlot(880, 560);

QList<Candle> history(int n)
{
    QList<Candle> candles;
    for (int i = 0; i < n; ++i) {
        const double open = 100 + 10 * std::sin(i / 9.0);
        const double close = open + (i % 3 - 1) * 0.8;
        candles.append(Candle{QDate(2024, 1, 1).addDays(i).toString(Qt::ISODate), open, std::max(open, close) + 1,
                           std::min(open, close) - 1, close, 1000.0 + 37 * (i % 11), {}});
    }
    return candles;
}

// One full repaint of 240 visible candles with MA5, MA10, MA20 and volume, at `range(0)` device
// pixels per point.
void repaint(benchmark::State &state)
{
    const double ratio = double(state.range(0));
    const QList<Candle> candles = history(600);
    QList<MASetting> ma = MASetting::defaults();
    ma[1] = {1, 10, true};
    ma[2] = {2, 20, true};
    ChartPreparation preparation;
    const QList<IndicatorLine> &lines = preparation.lines(candles, ma, IndicatorSettings::defaults());
    const IndexRange window{candles.size() - 240, candles.size()};
    const CandleAxisLayout layout(preparation.times().mid(window.lower, window.size()));
    const CandlePlotGeometry geometry =
        CandlePlotGeometry::make(mainWindowPlot, true, candles, window, lines, layout);
    const CandlePlotScene scene{geometry, candles, window, layout, lines, true, 1.0, true, std::nullopt, 2};

    QImage image((mainWindowPlot * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    for (auto _ : state) {
        image.fill(Qt::black);
        QPainter painter(&image);
        CandlePlotPainter::paint(painter, scene);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(repaint)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarksIn<QGuiApplication>(argc, argv);
}
