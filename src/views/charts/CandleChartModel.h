#pragma once

#include "sources/indicators/IndicatorLine.h"
#include "views/charts/CandleAxisLayout.h"
#include "views/charts/CandleChartInputs.h"
#include "views/charts/CandleCrosshair.h"
#include "views/charts/CandlePlotGeometry.h"
#include "views/charts/CandleRangeState.h"
#include "views/charts/ChartCrosshairState.h"
#include "views/charts/ChartPreparation.h"
#include "views/charts/LinkedChartViewport.h"
#include "views/charts/TextRun.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QStringList>
#include <optional>

// One candle chart without its widgets: the inputs, the visible window with its history
// browsing, zoom and drag, the crosshair and the range measurement, and the texts the chart
// shows. A linked chart keeps its window in its viewport instead.
class CandleChartModel : public QObject
{
    Q_OBJECT

public:
    struct LegendEntry
    {
        QString text;
        QColor colour;
        QString toolTip;
        bool operator==(const LegendEntry &) const = default;
    };

    static constexpr int rangeMenuItems = 2;

    explicit CandleChartModel(CandleChartInputs inputs,
                              std::unique_ptr<ChartFrameTimer> crosshairFrames = ChartFrameTimer::precise(),
                              QObject *parent = nullptr);

    // False, and nothing happens, when the inputs equal the shown ones.
    bool setInputs(CandleChartInputs inputs);
    const CandleChartInputs &inputs() const { return m_inputs; }
    // The host's viewport while it lives, else the shared unlinked one.
    LinkedChartViewport &viewport() const;
    bool linked() const { return m_inputs.linkedSymbol && m_inputs.linkedViewport; }

    // The plot's own size; pointer positions are read against it.
    void setPlotSize(QSizeF size);

    const QList<IndicatorLine> &lines() const { return *m_lines; }
    // The exclusive end of the visible window in the candles.
    qsizetype endIndex() const;
    IndexRange window() const;
    bool browsing() const;
    // Computed once per change of inputs, plot size or window, not per pointer event.
    const CandleAxisLayout &layout() const { return frame().layout; }
    const CandlePlotGeometry &geometry() const { return frame().geometry; }
    // How many times the layout and geometry were computed.
    int framesComputed() const { return m_framesComputed; }
    bool volumeShown() const { return m_inputs.showVolume && m_inputs.indicators.volume; }

    double count() const { return m_count; }
    const std::optional<QString> &historyEnd() const { return m_historyEnd; }
    bool dragging() const { return m_dragStartEnd.has_value() || m_linkedDragOrigin.has_value(); }
    bool measureMode() const { return m_measureMode; }
    ChartCrosshairState &crosshair() { return m_crosshair; }
    CandleRangeState &measurement() { return m_measurement; }

    // Header texts.
    QList<LegendEntry> legend() const;
    QString countText() const;
    static QString countToolTip();
    QString rangeItem(int item) const;
    QString rangeToolTip() const;
    static QString rangeAccessibleName();
    // The measurement's lines while there is a result, else the selected candle's readout.
    QList<TextLine> readout() const;
    int readoutHeight() const;
    // A linked chart whose window holds no candle says so.
    bool showsEmptyNotice() const;

    // Header actions.
    void toggleMeasureMode();
    void chooseRange(int item);
    void showLatest();

    // Pointer input; x in plot coordinates.
    void hover(std::optional<double> x);
    // Positive steps show fewer candles.
    void zoom(int steps);
    // Translation since the press; none at the release.
    void drag(std::optional<double> dx);
    // None at the release.
    void measure(std::optional<double> x);

signals:
    // Anything the chart draws may differ.
    void changed();

private:
    struct Frame
    {
        IndexRange window;
        CandleAxisLayout layout;
        CandlePlotGeometry geometry;
    };

    const Frame &frame() const;
    void adopt(CandleChartInputs inputs);
    void registerTimes();
    // Clears what points at the old axis when the visible times moved, then announces.
    void settle();

    CandleChartInputs m_inputs;
    // The viewport whose signals reach this chart.
    QPointer<LinkedChartViewport> m_observed;
    ChartPreparation m_preparation;
    const QList<IndicatorLine> *m_lines = nullptr;
    ChartCrosshairState m_crosshair;
    CandleCrosshair m_crosshairAxis;
    CandleRangeState m_measurement;
    QSizeF m_plotSize;
    bool m_measureMode = false;
    double m_count;
    std::optional<QString> m_historyEnd;
    std::optional<qsizetype> m_dragStartEnd;
    std::optional<ChartTimeRange> m_linkedDragOrigin;
    QStringList m_axisTimes;
    mutable std::optional<Frame> m_frame;
    mutable int m_framesComputed = 0;
};
