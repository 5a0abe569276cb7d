/*
 * Times the drawing of a full intraday chart into an off-screen image. The timeline is built once;
 * each iteration then clears the image, computes the layout and paints the canvas followed by the
 * latest-price layer, so layout cost is included and data preparation is not.
 */
#include "QtBenchmarkMain.h"
#include "IntradayBuilders.h"
#include "market/theme/Palette.h"
#include "views/charts/IntradayPlotLayout.h"
#include "views/charts/IntradayPlotPainter.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

// A round-the-clock day: a point with average and volume on every minute.
IntradayTimeline fullDay()
{
    const QStringList &minutes = IntradayTimeline::minuteLabels();
    QList<IntradayPoint> points;
    for (qsizetype m = 0; m < minutes.size(); ++m) {
        // Prices stay between 78 and 82.18, well inside the limits 88 and 72 passed to the
        // painter, which lie 10 % either side of 80.
        const double price = 80 + std::sin(double(m) / 37) * 2 + double(m % 7) * 0.03;
        points.append(minuteAt(minutes[m], price, 80 + std::sin(double(m) / 90), 100 + double((m * 37) % 500)));
    }
    return placedOn(minutes, {dayOf("2024-03-01", points)});
}

} // namespace

// The main canvas and the latest-price layer of the main window's chart, from the layout on.
static void paintDayWithVolume(benchmark::State &state)
{
    const IntradayTimeline timeline = fullDay();
    const QSizeF size(1400, 880);
    QImage image(size.toSize(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // The image is reused, so without this each pass would paint over the previous frame.
        image.fill(Palette::bg());
        const IntradayPlotLayout layout(timeline, 80, true, size);
        QPainter painter(&image);
        IntradayPlotPainter::paintCanvas(painter, layout, 2, PriceLimits{88, 72});
        IntradayPlotPainter::paintLatestPrice(painter, layout, 2);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(paintDayWithVolume)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runBenchmarksIn<QGuiApplication>(argc, argv);
}
