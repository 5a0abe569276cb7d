#pragma once

#include "market/sessions/IntradayTimeline.h"
#include "views/charts/IntradayPriceScale.h"

#include <QRectF>
#include <QSizeF>
#include <optional>
#include <vector>

// Everything an intraday plot derives from its timeline, reference and size, computed once
// per size or input change and shared by the canvas, its overlays and the hover.
// Coordinates are the plot's own: the price area runs from y = top to top + plotHeight,
// the label gutter lies right of plotWidth, volume bars stand on y = height − 24.
class IntradayPlotLayout
{
public:
    static constexpr double top = 12;
    static constexpr double gutter = 118;
    static constexpr double volumeBase = 24;

    IntradayPlotLayout(IntradayTimeline timeline, std::optional<double> reference, bool showVolume, QSizeF size);

    const IntradayTimeline &timeline() const { return m_timeline; }
    // Finite or absent.
    std::optional<double> reference() const { return m_reference; }
    const IntradayPriceScale &scale() const { return m_scale; }
    bool volumeShown() const { return m_volumeShown; }

    double width() const { return m_width; }
    double height() const { return m_height; }
    double plotWidth() const { return m_plotWidth; }
    double plotHeight() const { return m_plotHeight; }
    double slotWidth() const { return m_slotWidth; }

    double x(int slot) const { return slot * m_slotWidth; }
    double y(double price) const;
    // The price at height y of the price area.
    double priceAt(double y) const;
    // Today's part of the price area, the last day's, where the limit marks go.
    QRectF todayArea() const;
    // The first sample placed on `slot`, if any.
    std::optional<int> sampleAt(int slot) const;

private:
    IntradayTimeline m_timeline;
    std::optional<double> m_reference;
    IntradayPriceScale m_scale;
    bool m_volumeShown;
    double m_width;
    double m_height;
    double m_plotWidth;
    double m_plotHeight;
    double m_slotWidth;
    // Sample index by slot, -1 for an empty slot.
    std::vector<int> m_sampleBySlot;
};
