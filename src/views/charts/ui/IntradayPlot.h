#pragma once

#include "market/quotes/PriceLimits.h"
#include "views/charts/CandleCrosshair.h"
#include "views/charts/ChartPointerInput.h"
#include "views/charts/IntradayPlotLayout.h"

#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class ChartCrosshairState;
class ChartScrollZoom;

// One intraday timeline drawn with its grid, lines, volume, limits and time axis, the latest
// price, and the caller's crosshair following the pointer. The main canvas is rendered only
// when the inputs or the size change; crosshair movement repaints the layers over it.
// The wheel is the plot's only other input: no drag panning, no measurement.
class IntradayPlot : public QWidget
{
    Q_OBJECT

public:
    IntradayPlot(ChartCrosshairState &crosshair, const ChartPointerInput::FrameTimers &frames,
                 QWidget *parent = nullptr);
    ~IntradayPlot() override;

    // A new list of minutes (a sample added or removed) clears the crosshair.
    void setTimeline(const IntradayTimeline &timeline, int priceDecimals, std::optional<double> reference,
                     const std::optional<PriceLimits> &priceLimits);
    void setShowVolume(bool show);
    // Receives signed wheel steps, positive for a wheel turned up.
    void setOnScroll(std::function<void(int)> onScroll);

    const IntradayTimeline &timeline() const { return m_layout.timeline(); }
    int priceDecimals() const { return m_priceDecimals; }
    const IntradayPlotLayout &layout() const { return m_layout; }

    // How often the main canvas was rendered.
    int canvasRenders() const { return m_canvasRenders; }

signals:
    void timelineChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void relayout();
    void hover(std::optional<QPointF> location);

    ChartCrosshairState &m_crosshair;
    CandleCrosshair m_minuteLine;
    int m_priceDecimals = 2;
    std::optional<double> m_reference;
    std::optional<PriceLimits> m_priceLimits;
    bool m_showVolume = true;
    IntradayPlotLayout m_layout;
    // Slot − 0.5 per sample, so that the shared line stands on the slot itself.
    QList<double> m_linePositions;
    std::unique_ptr<ChartScrollZoom> m_wheel;

    QImage m_canvas;
    bool m_canvasStale = true;
    int m_canvasRenders = 0;
};
