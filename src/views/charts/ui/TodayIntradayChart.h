#pragma once

#include "views/charts/IntradayChartInputs.h"
#include "views/charts/ui/IntradayCaptions.h"

#include "views/charts/ChartCrosshairState.h"
#include "views/charts/ChartPointerInput.h"

#include <QWidget>

class IntradayDetails;
class IntradayPlot;

// The menu-bar panel's lighter chart: today alone, no range menu, no volume, the wheel ignored.
class TodayIntradayChart : public QWidget
{
    Q_OBJECT

public:
    // `frames` stands in for the display in tests.
    explicit TodayIntradayChart(const TodayIntradayInputs &inputs,
                                const ChartPointerInput::FrameTimers &frames = ChartFrameTimer::precise,
                                QWidget *parent = nullptr);

    const TodayIntradayInputs &inputs() const { return m_inputs; }
    // Equal inputs rebuild nothing; a new trading day clears the crosshair.
    void setInputs(const TodayIntradayInputs &inputs);

    ChartCrosshairState &crosshair() { return m_crosshair; }
    IntradayPlot *plot() const { return m_plot; }
    IntradayDetails *details() const { return m_details; }
    QLabel *averageCaption() const { return m_captions.average; }

private:
    void rebuild();

    TodayIntradayInputs m_inputs;
    ChartCrosshairState m_crosshair;
    IntradayCaptions m_captions;
    IntradayPlot *m_plot;
    IntradayDetails *m_details;
};
