#pragma once

#include "views/charts/IntradayChartInputs.h"
#include "views/charts/IntradayHistory.h"
#include "views/charts/ui/IntradayCaptions.h"

#include "views/charts/ChartCrosshairState.h"
#include "views/charts/ChartPointerInput.h"

#include <QWidget>

class IntradayDetails;
class IntradayPlot;
class QLabel;
class TerminalSelectionMenu;

// Today's minutes with up to four earlier trading days in front of them, the range menu and
// the status of the history load. Hosts create a new chart for a new chart identity; the
// load runs while the chart is shown and is cancelled with it.
class IntradayChart : public QWidget
{
    Q_OBJECT

public:
    explicit IntradayChart(const IntradayChartInputs &inputs, QWidget *parent = nullptr);
    // `loader` stands in for the quote service and `frames` for the display in tests.
    IntradayChart(const IntradayChartInputs &inputs, IntradayHistory::Loader loader,
                  const ChartPointerInput::FrameTimers &frames, QWidget *parent = nullptr);

    const IntradayChartInputs &inputs() const { return m_inputs; }
    // Equal inputs rebuild nothing.
    void setInputs(const IntradayChartInputs &inputs);

    IntradayHistory *history() const { return m_history; }
    ChartCrosshairState &crosshair() { return m_crosshair; }
    IntradayPlot *plot() const { return m_plot; }
    IntradayDetails *details() const { return m_details; }
    QLabel *status() const { return m_status; }
    QLabel *dayLabel() const { return m_captions.day; }
    QLabel *averageCaption() const { return m_captions.average; }
    TerminalSelectionMenu *rangeMenu() const { return m_range; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void rebuild();
    void showHistoryState();

    IntradayChartInputs m_inputs;
    ChartCrosshairState m_crosshair;
    IntradayHistory *m_history;
    IntradayCaptions m_captions;
    QLabel *m_status;
    TerminalSelectionMenu *m_range;
    IntradayPlot *m_plot;
    IntradayDetails *m_details;
};
