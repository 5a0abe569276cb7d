/*
 * Walks the samples once in timeline order and cuts them into polylines in plot coordinates.
 */
#include "views/charts/IntradayLinePieces.h"

QList<QPolygonF> intradayLinePieces(const IntradayPlotLayout &layout, IntradayLine line)
{
    QList<QPolygonF> pieces;
    const QString *previousDay = nullptr;
    for (const IntradayTimelineSample &sample : layout.timeline().samples) {
        const std::optional<double> value =
            line == IntradayLine::price ? std::optional<double>(sample.point.price) : sample.point.average;
        if (!value) {
            // Forgetting the day makes the next sample that has an average open a new piece, even
            // within the same day.
            previousDay = nullptr;
            continue;
        }
        if (!previousDay || *previousDay != sample.day)
            pieces.append(QPolygonF());
        pieces.last().append(QPointF(layout.x(sample.slot), layout.y(*value)));
        previousDay = &sample.day;
    }
    return pieces;
}
