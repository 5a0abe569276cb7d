#pragma once

#include "market/quotes/PriceLimits.h"
#include "views/charts/IntradayHover.h"
#include "views/charts/IntradayPlotLayout.h"

#include <QImage>
#include <QWidget>
#include <functional>
#include <optional>

// One intraday timeline drawn with its grid, lines, volume, limits and time axis, the latest
// price, and a crosshair that follows the pointer. The main canvas is rendered only when the
// inputs or the size change; pointer movement repaints the crosshair layers over it.
class IntradayPlot : public QWidget
{
    Q_OBJECT

public:
    explicit IntradayPlot(QWidget *parent = nullptr);

    // A new list of minutes (a sample added or removed) clears the crosshair.
    void setTimeline(const IntradayTimeline &timeline, int priceDecimals, std::optional<double> reference,
                     const std::optional<PriceLimits> &priceLimits);
    void setShowVolume(bool show);
    // Receives signed wheel steps, positive for a wheel turned up.
    void setOnScroll(std::function<void(int)> onScroll) { m_onScroll = std::move(onScroll); }

    const IntradayTimeline &timeline() const { return m_layout.timeline(); }
    int priceDecimals() const { return m_priceDecimals; }
    const IntradayPlotLayout &layout() const { return m_layout; }

    // The crosshair: the selected sample and, over the price area, the pointer.
    std::optional<int> selected() const { return m_crosshair.index; }
    std::optional<QPointF> pointer() const { return m_crosshair.pointer; }
    void clearCrosshair();

    // How often the main canvas was rendered.
    int canvasRenders() const { return m_canvasRenders; }

signals:
    void crosshairChanged();
    void timelineChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void relayout();
    void hover(std::optional<QPointF> location);
    void setCrosshair(const IntradayHoverTarget &crosshair);

    int m_priceDecimals = 2;
    std::optional<double> m_reference;
    std::optional<PriceLimits> m_priceLimits;
    bool m_showVolume = true;
    IntradayPlotLayout m_layout;
    IntradayHoverTarget m_crosshair;
    std::function<void(int)> m_onScroll;
    int m_wheelRemainder = 0;

    QImage m_canvas;
    bool m_canvasStale = true;
    int m_canvasRenders = 0;
};
