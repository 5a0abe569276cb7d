/*
 * Computes a rectangle and a colour for each sample's volume and leaves the painting to the
 * caller. A first pass finds the largest volume and a second scales the bars against it, so one
 * new peak changes the height of the others.
 */
#include "views/charts/IntradayVolumeBars.h"

#include "market/theme/Palette.h"
#include "views/theme/Opacity.h"

#include <algorithm>

namespace {

constexpr double heightShare = 0.16;
constexpr double widthShare = 0.6;
constexpr double opacity = 0.6;

} // namespace

QList<IntradayVolumeBar> intradayVolumeBars(const IntradayPlotLayout &layout)
{
    QList<IntradayVolumeBar> bars;
    if (!layout.volumeShown())
        return bars;
    const auto &samples = layout.timeline().samples;
    // Starting at 1 keeps the division below defined when volumes are absent or 0.
    double maximum = 1;
    for (const IntradayTimelineSample &sample : samples)
        if (sample.point.volume)
            maximum = std::max(maximum, *sample.point.volume);

    const double slotWidth = layout.slotWidth();
    const double base = layout.height() - IntradayPlotLayout::volumeBase;
    bars.reserve(samples.size());
    for (qsizetype i = 0; i < samples.size(); ++i) {
        const IntradayTimelineSample &sample = samples[i];
        const double volume = sample.point.volume.value_or(0);
        // In a plot 300 high, half the largest volume gives 0.5 * 300 * 0.16 = 24.
        const double height = volume / maximum * layout.height() * heightShare;
        // The bar is centred on its slot, but its left edge is held at 0.
        const double x = std::max(layout.x(sample.slot) - slotWidth * widthShare / 2, 0.0);
        const bool sameDay = i > 0 && samples[i - 1].day == sample.day;
        const double previous = sameDay ? samples[i - 1].point.price : sample.point.price;
        bars.append({QRectF(x, base - height, std::max(slotWidth * widthShare, 1.0), height),
                     faded(Palette::move(sample.point.price - previous), opacity)});
    }
    return bars;
}
