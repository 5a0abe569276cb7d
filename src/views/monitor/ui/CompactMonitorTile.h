#pragma once

#include "market/instruments/Instrument.h"
#include "market/quotes/Quote.h"
#include "views/charts/ShownChartLoop.h"
#include "views/monitor/ui/MonitorContext.h"

#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

class CompactCandlePlot;
class CompactIntradayPlot;
class CompactQuoteBlock;
class ComparisonChartStore;
class QLabel;

// A square tile of the compact monitor: the instrument's name, change and price, and a mini
// chart of today's minutes or the last 20 day candles. While shown it registers the instrument,
// so the market store fetches its quote, and keeps its own chart store loaded by a loop that
// starts over whenever its key changes. Out of view it does no work on a tick: shown again, it
// shows the quote of then.
class CompactMonitorTile : public QWidget
{
    Q_OBJECT

public:
    // The context outlives the tile.
    CompactMonitorTile(const MonitorContext &context, const Instrument &instrument, bool intraday,
                       QWidget *parent = nullptr);
    ~CompactMonitorTile() override;

    // Clears the chart and loads it again in the other kind.
    void setIntraday(bool intraday);

    ComparisonChartStore &chart() const { return *m_chart; }
    CompactQuoteBlock *quoteBlock() const { return m_block; }
    // The orange dot; hidden while all is well.
    QWidget *statusMark() const { return m_mark; }
    CompactIntradayPlot *intradayPlot() const { return m_intradayPlot; }
    CompactCandlePlot *candlePlot() const { return m_candlePlot; }
    // "重连中" or "—" while no chart is drawn.
    QLabel *placeholder() const { return m_placeholder; }
    // The key the running loop was started with; empty while none runs.
    const QString &loopKey() const { return m_shown.key(); }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void followQuote();
    void refresh();
    void followLoopKey();

    const MonitorContext &m_context;
    const Instrument m_instrument;
    bool m_intraday;
    std::unique_ptr<ComparisonChartStore> m_chart;
    std::optional<std::optional<Quote>> m_appliedQuote;
    ShownChartLoop m_shown{m_context.store, m_instrument};

    CompactQuoteBlock *m_block;
    CompactIntradayPlot *m_intradayPlot;
    CompactCandlePlot *m_candlePlot;
    QLabel *m_placeholder;
    QWidget *m_mark;
};

// A 56-high row of the compact monitor without charts: name, change and price only. While
// shown it registers the instrument, so the market store fetches its quote.
class CompactMonitorQuoteOnlyRow : public QWidget
{
    Q_OBJECT

public:
    CompactMonitorQuoteOnlyRow(const MonitorContext &context, const Instrument &instrument,
                               QWidget *parent = nullptr);

    CompactQuoteBlock *quoteBlock() const { return m_block; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Never runs a loop: the row draws no chart.
    ShownChartLoop m_shown;
    CompactQuoteBlock *m_block;
};
