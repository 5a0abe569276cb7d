/*
 * Draws a dashed vertical line through the selected candle's slot and drops the selection when the
 * axis beneath it changes. The static stroke() computes line and pen without painting, and paint()
 * only draws what it returns.
 */
#include "views/charts/CandleCrosshair.h"

#include "views/charts/ChartStroke.h"
#include "views/theme/Opacity.h"

#include <QPainter>

CandleCrosshair::CandleCrosshair(ChartCrosshairState &crosshair)
    : m_crosshair(crosshair)
{
}

void CandleCrosshair::follow(const QStringList &times, bool dragging)
{
    // An unset member means no earlier call, so the first call records its arguments and keeps the
    // current selection.
    const bool changed = (m_times && *m_times != times) || (m_dragging && *m_dragging != dragging);
    m_times = times;
    m_dragging = dragging;
    if (changed)
        m_crosshair.select(std::nullopt);
}

std::optional<CandleCrosshair::Stroke> CandleCrosshair::stroke(std::optional<int> selected,
                                                               const QList<double> &positions, double step,
                                                               double height, bool dragging, double ratio)
{
    if (!selected || *selected < 0 || *selected >= positions.size() || dragging)
        return std::nullopt;
    // The half step moves from the slot's left edge to its centre: position 4 with step 10 gives x
    // = 45.
    const double x = (positions[*selected] + 0.5) * step;
    return Stroke{QLineF(x, 0, x, height - 20), chartStroke(white(0.45), 1, {4, 3}, ratio)};
}

void CandleCrosshair::paint(QPainter &painter, std::optional<int> selected, const QList<double> &positions,
                            double step, double height, bool dragging)
{
    const double ratio = deviceRatio(painter);
    if (const auto line = stroke(selected, positions, step, height, dragging, ratio)) {
        painter.setPen(line->pen);
        painter.drawLine(line->line);
    }
}
