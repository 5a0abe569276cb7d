#include "ManualFrames.h"
#include "QtBenchmarkMain.h"
#include "market/series/Candle.h"
#include "views/charts/CandleChartModel.h"
#include "views/charts/CandlePlotPainter.h"
#include "views/charts/ChartPreparation.h"

#include "market/theme/Palette.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QDate>
#include <chrono>
#include <cmath>
#include <thread>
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

// A full-screen chart: 1600 × 900 of plot, 2000 daily candles with MA5, MA10, MA20 and volume.
// One repaint after a pan of one candle (with all 2000 visible: to a window one shorter),
// `range(0)` candles visible at `range(1)` device pixels per point: the window's layout and
// geometry, the background and the plot. Each repaint follows an idle pause of 20 ms, as a
// user's pan does, so caches and the raster engine's threads are as cold as they are then.
void fullWindowRepaint(benchmark::State &state)
{
    const QSizeF plot(1600, 900);
    const qsizetype visible = state.range(0);
    const double ratio = double(state.range(1));
    const QList<Candle> candles = history(2000);
    QList<MASetting> ma = MASetting::defaults();
    ma[1] = {1, 10, true};
    ma[2] = {2, 20, true};
    ChartPreparation preparation;
    const QList<IndicatorLine> &lines = preparation.lines(candles, ma, IndicatorSettings::defaults());

    QImage image((plot * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    qsizetype pan = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        pan = 1 - pan;
        state.ResumeTiming();
        const qsizetype end = candles.size() - pan;
        const IndexRange window{std::max<qsizetype>(end - visible, 0), end};
        const CandleAxisLayout layout(preparation.times().mid(window.lower, window.size()));
        const CandlePlotGeometry geometry = CandlePlotGeometry::make(plot, true, candles, window, lines, layout);
        image.fill(Palette::bg());
        QPainter painter(&image);
        CandlePlotPainter::paint(painter, CandlePlotScene{geometry, candles, window, layout, lines, true, 1.0,
                                                          pan == 0, std::nullopt, 2});
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(fullWindowRepaint)
    ->ArgNames({"visible", "ratio"})
    ->Args({240, 1})
    ->Args({240, 2})
    ->Args({2000, 1})
    ->Args({2000, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The pointer moving over the full-screen chart: one hover event over 240 of 2000 candles with
// MA5, MA10, MA20 and volume. The window's geometry is computed once before, never per event:
// the "frames" counter says how many times it was computed during the run.
void hover(benchmark::State &state)
{
    ManualFrames frames;
    CandleChartInputs inputs;
    inputs.candles = history(2000);
    inputs.maSettings[1] = {1, 10, true};
    inputs.maSettings[2] = {2, 20, true};
    CandleChartModel model(inputs, frames.timer());
    model.setPlotSize(QSizeF(1600, 900));
    const double width = model.geometry().w;
    const int before = model.framesComputed();
    double x = 0;
    for (auto _ : state) {
        model.hover(x);
        x = x + 7.3 < width ? x + 7.3 : 0;
    }
    frames.fire();
    state.counters["frames"] = model.framesComputed() - before;
}
BENCHMARK(hover)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarksIn<QGuiApplication>(argc, argv);
}
