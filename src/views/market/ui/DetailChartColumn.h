#pragma once

#include "market/series/Period.h"
#include "platform/Cancellation.h"
#include "views/market/QuoteDetail.h"

#include <QString>
#include <QWidget>
#include <optional>
#include <tuple>

class MarketViewState;
class QLabel;
class QVBoxLayout;
class TerminalChartToolbar;

// The detail pane's chart: toolbar, the store's chart error, the intraday chart, the candle
// chart or the placeholder, and the caption. A new chart identity makes a new chart, which
// drops its zoom, crosshair and measurement; other changes pass through the chart's inputs.
class DetailChartColumn : public QWidget
{
    Q_OBJECT

public:
    explicit DetailChartColumn(MarketViewState &state, QWidget *parent = nullptr);

    TerminalChartToolbar *toolbar() const { return m_toolbar; }
    QLabel *error() const { return m_error; }
    // The IntradayChart, CandleChart or ChartPlaceholder shown.
    QWidget *chart() const { return m_chart; }
    QLabel *caption() const { return m_caption; }

private:
    void refresh();
    void showToolbar();
    void showChart();
    void retry();

    MarketViewState &m_state;
    // Ends the placeholder's loads with the column.
    CancelSource m_retries;

    QVBoxLayout *m_column;
    QVBoxLayout *m_chartStack;
    TerminalChartToolbar *m_toolbar = nullptr;
    // Period, intraday flag and minute support the toolbar was made for.
    std::optional<std::tuple<Period, bool, bool>> m_toolbarFor;
    QLabel *m_error;
    QWidget *m_chart = nullptr;
    QuoteDetail::ChartKind m_chartKind = QuoteDetail::ChartKind::placeholder;
    QString m_chartIdentity;
    QLabel *m_caption;
};
