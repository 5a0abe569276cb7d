#pragma once

#include <QLabel>

class ChartCrosshairState;
class IntradayPlot;

// The one-line readout of the plot's minute under the crosshair, left-aligned; empty when
// nothing is selected. It ignores the pointer.
class IntradayDetails : public QLabel
{
    Q_OBJECT

public:
    IntradayDetails(const ChartCrosshairState &crosshair, const IntradayPlot *plot, QWidget *parent = nullptr);

private:
    void refresh();

    const ChartCrosshairState &m_crosshair;
    const IntradayPlot *m_plot;
};
