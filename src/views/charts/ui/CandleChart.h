#pragma once

#include "views/charts/CandleChartModel.h"
#include "views/charts/ChartPointerInput.h"

#include <QWidget>

class CandleRangeClearButton;
class ChartScrollZoom;
class QAction;
class QHBoxLayout;
class QLabel;
class QPushButton;
class TerminalButton;
class TerminalControlLabel;
class TerminalMenuButton;
class TextLinesView;

// The candlestick chart of one instrument and period: legend and controls, the readout, and
// the plot with its pointer input. A new chart identity (instrument, period…) is a new widget.
class CandleChart : public QWidget
{
    Q_OBJECT

public:
    explicit CandleChart(CandleChartInputs inputs, QWidget *parent = nullptr,
                         const ChartPointerInput::FrameTimers &frames = ChartFrameTimer::precise);
    ~CandleChart() override;

    // False, and nothing is redrawn, when the inputs equal the shown ones.
    bool setInputs(CandleChartInputs inputs);

    CandleChartModel &model() { return *m_model; }
    QWidget *plot() const { return m_plot; }
    ChartScrollZoom *pointer() const { return m_pointer; }
    QWidget *legend() const { return m_legend; }
    TerminalButton *measureToggle() const { return m_measureToggle; }
    QPushButton *latestButton() const { return m_latest; }
    QLabel *countLabel() const { return m_count; }
    TerminalMenuButton *rangeMenu() const { return m_range; }
    QList<QAction *> rangeActions() const { return m_rangeActions; }
    TextLinesView *readout() const { return m_readout; }
    QLabel *emptyNotice() const { return m_empty; }

private:
    QWidget *header();
    void follow();
    void showLegend();

    std::unique_ptr<CandleChartModel> m_model;
    QList<CandleChartModel::LegendEntry> m_legendEntries;
    QWidget *m_legend = nullptr;
    QHBoxLayout *m_legendRow = nullptr;
    TerminalButton *m_measureToggle = nullptr;
    TerminalControlLabel *m_measureFace = nullptr;
    CandleRangeClearButton *m_clear = nullptr;
    QPushButton *m_latest = nullptr;
    QLabel *m_count = nullptr;
    TerminalMenuButton *m_range = nullptr;
    QList<QAction *> m_rangeActions;
    TextLinesView *m_readout;
    QWidget *m_plot;
    QLabel *m_empty;
    ChartScrollZoom *m_pointer;
};
