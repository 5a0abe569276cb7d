#pragma once

#include "views/charts/ChartCrosshairState.h"

#include <QLineF>
#include <QList>
#include <QPen>
#include <QStringList>
#include <optional>

class QPainter;

// The candle chart's dashed vertical crosshair line.
class CandleCrosshair
{
public:
    struct Stroke
    {
        QLineF line;
        QPen pen;
    };

    explicit CandleCrosshair(ChartCrosshairState &crosshair);

    // Clears the crosshair whenever the slot times or the drag state differ from the last call,
    // so a selection never points at a candle that moved.
    void follow(const QStringList &times, bool dragging);

    // The line through the selected candle's centre, stopping 20 above the bottom, for a device
    // of `ratio`; none without a selected candle on the axis or while dragging.
    static std::optional<Stroke> stroke(std::optional<int> selected, const QList<double> &positions, double step,
                                        double height, bool dragging, double ratio);
    static void paint(QPainter &painter, std::optional<int> selected, const QList<double> &positions, double step,
                      double height, bool dragging);

private:
    ChartCrosshairState &m_crosshair;
    std::optional<QStringList> m_times;
    std::optional<bool> m_dragging;
};
