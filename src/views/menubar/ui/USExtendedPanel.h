#pragma once

#include "views/charts/ChartCrosshairState.h"
#include "views/charts/ChartPointerInput.h"
#include "views/menubar/USExtendedChartValues.h"
#include "views/menubar/USExtendedPanelModel.h"

#include <QWidget>
#include <optional>

class Favorites;
class IntradayDetails;
class IntradayPlot;
class QLabel;
class QStackedLayout;
class TerminalSegments;

// One US stock's pre- or post-market window content: name and session picker, the change
// line, the session's minute chart and the source footer. Registers the stock with the
// store's quote refresh and runs its load loop while shown.
class USExtendedPanel : public QWidget
{
    Q_OBJECT

public:
    // `store` and `favorites` must outlive the panel.
    USExtendedPanel(MarketStore &store, Favorites &favorites, const Instrument &instrument, USExtendedSession session,
                    USExtendedPanelModel::Services services = {},
                    const ChartPointerInput::FrameTimers &frames = ChartFrameTimer::precise, QWidget *parent = nullptr);

    USExtendedPanelModel &model() { return m_model; }
    const Instrument &instrument() const { return m_model.instrument(); }
    TerminalSegments *sessionPicker() const { return m_picker; }
    QLabel *change() const { return m_change; }
    QLabel *price() const { return m_price; }
    QLabel *stamp() const { return m_stamp; }
    QWidget *changeRow() const { return m_changeRow; }
    QLabel *caption() const { return m_caption; }
    QLabel *placeholder() const { return m_placeholder; }
    IntradayPlot *plot() const { return m_plot; }
    QLabel *sourceNote() const { return m_source; }
    QLabel *cadenceNote() const { return m_cadence; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void refresh();
    void showChart(const USExtendedChartValues &values);

    USExtendedPanelModel m_model;
    ChartCrosshairState m_crosshair;
    std::optional<USExtendedChartValues> m_plotted;

    TerminalSegments *m_picker;
    QWidget *m_changeRow;
    QLabel *m_change;
    QLabel *m_price;
    QLabel *m_stamp;
    QStackedLayout *m_chartArea;
    QWidget *m_chart;
    QLabel *m_caption;
    IntradayPlot *m_plot;
    IntradayDetails *m_details;
    QLabel *m_placeholder;
    QLabel *m_source;
    QLabel *m_cadence;
};
