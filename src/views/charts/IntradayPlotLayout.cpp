/*
 * Fixes the plot's geometry in the constructor and then answers conversions between slots, prices
 * and coordinates from the stored values.
 */
#include "views/charts/IntradayPlotLayout.h"

#include <algorithm>

namespace {

constexpr double priceShare = 0.74;
// Room for the time axis when no volume is drawn.
constexpr double axisRoom = 28;

} // namespace

// Members are initialised in their declaration order, which matters here: the scale reads the
// moved-in timeline, the plot height needs m_volumeShown and the slot width needs m_plotWidth. A
// height of 300 leaves 300 * 0.74 - 12 = 210 for prices with volume and 300 - 28 - 12 = 260
// without.
IntradayPlotLayout::IntradayPlotLayout(IntradayTimeline timeline, std::optional<double> reference, bool showVolume,
                                       QSizeF size)
    : m_timeline(std::move(timeline)),
      m_reference(usableReference(reference)),
      m_scale(IntradayPriceScale::of(m_timeline.samples, m_reference)),
      m_volumeShown(showVolume
                    && std::any_of(m_timeline.samples.cbegin(), m_timeline.samples.cend(),
                                   [](const IntradayTimelineSample &s) { return s.point.volume && *s.point.volume > 0; })),
      m_width(size.width()),
      m_height(size.height()),
      m_plotWidth(std::max(m_width - gutter, 1.0)),
      m_plotHeight(std::max((m_volumeShown ? m_height * priceShare : m_height - axisRoom) - top, 1.0)),
      m_slotWidth(m_plotWidth / (m_timeline.slotCount() - 1)),
      m_sampleBySlot(size_t(m_timeline.slotCount()), -1)
{
    // Runs backwards so that the earliest of several samples on one slot is written last and wins.
    for (qsizetype i = m_timeline.samples.size() - 1; i >= 0; --i) {
        const int slot = m_timeline.samples[i].slot;
        if (slot >= 0 && size_t(slot) < m_sampleBySlot.size())
            m_sampleBySlot[size_t(slot)] = int(i);
    }
}

double IntradayPlotLayout::y(double price) const
{
    // With lower 10, spread 2 and a plot height of 210, price 11 lands at 0.5 * 210 + 12 = 117;
    // priceAt(117) gives 11 back.
    return (1 - (price - m_scale.lower) / m_scale.spread) * m_plotHeight + top;
}

double IntradayPlotLayout::priceAt(double y) const
{
    return (1 - (y - top) / m_plotHeight) * m_scale.spread + m_scale.lower;
}

std::optional<int> IntradayPlotLayout::sampleAt(int slot) const
{
    if (slot < 0 || size_t(slot) >= m_sampleBySlot.size() || m_sampleBySlot[size_t(slot)] < 0)
        return std::nullopt;
    return m_sampleBySlot[size_t(slot)];
}

QRectF IntradayPlotLayout::todayArea() const
{
    // Three days of 240 minutes put today's start at slot 480; the max keeps x0 at 0 for an empty
    // day list.
    const double x0 =
        double(std::max<qsizetype>(m_timeline.days.size() - 1, 0) * m_timeline.minutes.size()) * m_slotWidth;
    return QRectF(x0, top, m_plotWidth - x0, m_plotHeight);
}
