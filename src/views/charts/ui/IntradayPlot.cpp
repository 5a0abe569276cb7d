#include "views/charts/ui/IntradayPlot.h"

#include "views/charts/IntradayPlotPainter.h"
#include "views/charts/IntradayTexts.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace {

// One notch of a common wheel.
constexpr int notch = 120;

QList<std::pair<QString, QString>> minutesOf(const IntradayTimeline &timeline)
{
    QList<std::pair<QString, QString>> minutes;
    minutes.reserve(timeline.samples.size());
    for (const IntradayTimelineSample &sample : timeline.samples)
        minutes.append({sample.day, sample.point.time});
    return minutes;
}

} // namespace

IntradayPlot::IntradayPlot(QWidget *parent)
    : QWidget(parent),
      m_layout(IntradayTimeline(QList<IntradayTimelineSample>(), QStringList(), QStringList()), std::nullopt, true,
               QSizeF())
{
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAccessibleName(intradayAccessibleLabel(m_layout.timeline(), m_priceDecimals));
}

void IntradayPlot::setTimeline(const IntradayTimeline &timeline, int priceDecimals, std::optional<double> reference,
                               const std::optional<PriceLimits> &priceLimits)
{
    const bool newMinutes = minutesOf(timeline) != minutesOf(m_layout.timeline());
    m_priceDecimals = priceDecimals;
    m_reference = reference;
    m_priceLimits = priceLimits;
    m_layout = IntradayPlotLayout(timeline, m_reference, m_showVolume, size());
    relayout();
    if (newMinutes)
        clearCrosshair();
    emit timelineChanged();
}

void IntradayPlot::setShowVolume(bool show)
{
    m_showVolume = show;
    relayout();
}

void IntradayPlot::relayout()
{
    m_layout = IntradayPlotLayout(m_layout.timeline(), m_reference, m_showVolume, size());
    m_canvasStale = true;
    setAccessibleName(intradayAccessibleLabel(m_layout.timeline(), m_priceDecimals));
    update();
}

void IntradayPlot::clearCrosshair()
{
    setCrosshair({});
}

void IntradayPlot::setCrosshair(const IntradayHoverTarget &crosshair)
{
    if (crosshair == m_crosshair)
        return;
    m_crosshair = crosshair;
    update();
    emit crosshairChanged();
}

void IntradayPlot::hover(std::optional<QPointF> location)
{
    setCrosshair(intradayHoverTarget(m_layout, location).value_or(IntradayHoverTarget{}));
}

void IntradayPlot::paintEvent(QPaintEvent *)
{
    const double ratio = devicePixelRatioF();
    if (m_canvasStale || m_canvas.size() != size() * ratio) {
        m_canvas = QImage(size() * ratio, QImage::Format_ARGB32_Premultiplied);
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
    if (m_crosshair.index)
        IntradayPlotPainter::paintSelectedMinute(painter, m_layout, *m_crosshair.index);
    if (m_crosshair.pointer)
        IntradayPlotPainter::paintPriceCrosshair(painter, m_layout, *m_crosshair.pointer, m_priceDecimals);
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

void IntradayPlot::wheelEvent(QWheelEvent *event)
{
    // Turns of less than a notch add up until they make one.
    m_wheelRemainder += event->angleDelta().y();
    const int steps = m_wheelRemainder / notch;
    m_wheelRemainder %= notch;
    if (steps != 0 && m_onScroll)
        m_onScroll(steps);
    event->accept();
}
