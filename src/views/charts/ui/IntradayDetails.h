#pragma once

#include <QLabel>

class IntradayPlot;

// The one-line readout of the minute under the plot's crosshair, left-aligned; empty when
// nothing is selected. It ignores the pointer.
class IntradayDetails : public QLabel
{
    Q_OBJECT

public:
    explicit IntradayDetails(const IntradayPlot *plot, QWidget *parent = nullptr);

private:
    void refresh();

    const IntradayPlot *m_plot;
};
