/*
 * Paints in two levels: a cached image made from the layout, and the latest price and crosshair
 * drawn over it on each paint. New timelines, the volume switch and resizing all end in relayout,
 * which fits the layout to the current size and marks the image stale. Mouse moves go through
 * hover to the shared crosshair state, whose positionChanged schedules a repaint without touching
 * the image.
 */
#include "views/charts/ui/IntradayPlot.h"

#include "views/charts/ChartCrosshairState.h"
#include "views/charts/IntradayHover.h"
#include "views/charts/IntradayPlotPainter.h"
#include "views/charts/IntradayTexts.h"
#include "views/charts/ui/ChartScrollZoom.h"

#include <QMouseEvent>
#include <QPainter>

IntradayPlot::IntradayPlot(ChartCrosshairState &crosshair, const ChartPointerInput::FrameTimers &frames,
                           QWidget *parent)
    : QWidget(parent),
      m_crosshair(crosshair),
      m_minuteLine(crosshair),
      m_layout(IntradayTimeline(QList<IntradayTimelineSample>(), QStringList(), QStringList()), std::nullopt, true,
               QSizeF()),
      m_wheel(std::make_unique<ChartScrollZoom>(this, frames))
{
    // Without tracking, moves arrive only while a button is held, and hovering would not move the
    // crosshair.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAccessibleName(intradayAccessibleLabel(m_layout.timeline(), m_priceDecimals));
    // The plot takes wheel steps and nothing else.
    m_wheel->input().onDrag = [](std::optional<double>) {};
    connect(&m_crosshair, &ChartCrosshairState::positionChanged, this, qOverload<>(&QWidget::update));
}

// The wheel glue goes first: it delivers a pending release to a plot that still exists.
IntradayPlot::~IntradayPlot()
{
    m_wheel.reset();
}

void IntradayPlot::setOnScroll(std::function<void(int)> onScroll)
{
    m_wheel->input().onSteps = std::move(onScroll);
}

void IntradayPlot::setTimeline(const IntradayTimeline &timeline, int priceDecimals, std::optional<double> reference,
                               const std::optional<PriceLimits> &priceLimits)
{
    m_priceDecimals = priceDecimals;
    m_reference = reference;
    m_priceLimits = priceLimits;
    // The new timeline must be stored first, because relayout below takes it back from m_layout.
    m_layout = IntradayPlotLayout(timeline, m_reference, m_showVolume, size());
    QStringList times;
    m_linePositions.clear();
    for (const IntradayTimelineSample &sample : timeline.samples) {
        // The day is part of the key because the same time recurs on several days.
        times.append(sample.day + sample.point.time);
        // Kept parallel to the samples, since the selected index is used with this list; a sample
        // in slot 3 is stored as 2.5.
        m_linePositions.append(sample.slot - 0.5);
    }
    m_minuteLine.follow(times, false);
    relayout();
    // Emitted last, so listeners that read timeline() and priceDecimals() get the new values.
    emit timelineChanged();
}

void IntradayPlot::setShowVolume(bool show)
{
    m_showVolume = show;
    relayout();
}

void IntradayPlot::relayout()
{
    // The new layout is complete before the assignment replaces the old one, so reading the
    // timeline from m_layout here is valid.
    m_layout = IntradayPlotLayout(m_layout.timeline(), m_reference, m_showVolume, size());
    m_canvasStale = true;
    setAccessibleName(intradayAccessibleLabel(m_layout.timeline(), m_priceDecimals));
    update();
}

void IntradayPlot::hover(std::optional<QPointF> location)
{
    // A location without a target clears the selection, so no line is left behind at the last
    // minute.
    if (const auto target = intradayHoverTarget(m_layout, location))
        m_crosshair.request(target->index, target->pointer);
    else
        m_crosshair.select(std::nullopt);
}

void IntradayPlot::paintEvent(QPaintEvent *)
{
    const double ratio = devicePixelRatioF();
    // Sizes are compared in device pixels, so a screen with another ratio also forces a render: a
    // width of 400 needs 400 pixels at ratio 1 and 800 at ratio 2.
    if (m_canvasStale || m_canvas.size() != size() * ratio) {
        m_canvas = QImage(size() * ratio, QImage::Format_ARGB32_Premultiplied);
        // Set before the painter opens, so that painting uses the widget's coordinates and not
        // device pixels.
        m_canvas.setDevicePixelRatio(ratio);
        m_canvas.fill(Qt::transparent);
        QPainter canvas(&m_canvas);
        IntradayPlotPainter::paintCanvas(canvas, m_layout, m_priceDecimals, m_priceLimits);
        m_canvasStale = false;
        ++m_canvasRenders;
    }
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), m_canvas);
    IntradayPlotPainter::paintLatestPrice(painter, m_layout, m_priceDecimals);
    CandleCrosshair::paint(painter, m_crosshair.selected(), m_linePositions, m_layout.slotWidth(), height(), false);
    if (const auto pointer = m_crosshair.pointer())
        IntradayPlotPainter::paintPriceCrosshair(painter, m_layout, *pointer, m_priceDecimals);
}

void IntradayPlot::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void IntradayPlot::mouseMoveEvent(QMouseEvent *event)
{
    hover(event->position());
}

void IntradayPlot::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    hover(std::nullopt);
}
